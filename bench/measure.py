#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the game against the bare Qt baseline on a running X server ($DISPLAY).

For each program, over several runs after a warm-up, alternating game and baseline:
start-up from exec to the first frame on screen (seen by this process as an X client: the
window's creation, its map, then the first damage that leaves it showing more than one colour),
resident and peak resident memory once shown, CPU time and context switches over 5 s of no
input, and CPU time for 66 real clicks (XTEST), which for the game is the whole game. The clock
ticks in hundredths of a second, so each run plays ten whole games, with a Reset between them,
and the baseline gets as many clicks; the figure is the CPU time per 66 of them.

Usage: measure.py GAME BASELINE GAMEMOVES [RUNS]
"""

import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import damage, xtest  # noqa: F401 (registers the extensions' methods)

SIZE = 160
GAMES = 10
RESET = (72 + 16, 144 + 7)
IDLE_SECONDS = 5.0
CLICK_GAP = 0.005
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def status(pid):
    values = {}
    with open(f"/proc/{pid}/status") as lines:
        for line in lines:
            key, _, value = line.partition(":")
            values[key] = value.split()[0] if value.split() else ""
    return values


def context_switches(pid):
    values = status(pid)
    return int(values["voluntary_ctxt_switches"]) + int(values["nonvoluntary_ctxt_switches"])


class Screen:
    def __init__(self):
        self.display = display.Display()
        if not self.display.has_extension("DAMAGE") or not self.display.has_extension("XTEST"):
            sys.exit("measure.py: the X server lacks the DAMAGE or XTEST extension")
        self.display.damage_query_version()
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()

    def shows_a_frame(self, window):
        image = window.get_image(0, 0, SIZE, SIZE, X.ZPixmap, 0xFFFFFFFF)
        pixels = image.data
        return pixels.count(pixels[:4]) * 4 != len(pixels)

    def pixel(self, window, x, y):
        data = window.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
        return data[2] << 16 | data[1] << 8 | data[0]

    def launch(self, command):
        """Starts `command`; returns the process, its window and seconds to its first frame."""
        while self.display.pending_events():
            self.display.next_event()
        started = time.monotonic()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = None
        mapped = False
        damages = {}
        deadline = started + 20
        while time.monotonic() < deadline:
            event = self.display.next_event()
            if event.type == X.CreateNotify and event.width == SIZE and event.height == SIZE:
                damages[event.window.id] = (event.window, event.window.damage_create(damage.DamageReportNonEmpty))
                self.display.flush()
            elif event.type == X.MapNotify and event.window.id in damages:
                window, mapped = event.window, True
            elif event.type == self.display.extension_event.DamageNotify:
                if event.drawable.id in damages:
                    self.display.damage_subtract(damages[event.drawable.id][1])
                    if mapped and event.drawable.id == window.id and self.shows_a_frame(window):
                        first_frame = time.monotonic() - started
                        for _, handle in damages.values():
                            self.display.damage_destroy(handle)
                        self.display.sync()
                        return process, window, first_frame
        process.kill()
        sys.exit(f"measure.py: {command[0]} showed no window within 20 s")

    def click(self, window, points):
        origin = window.translate_coords(self.root, 0, 0)
        for x, y in points:
            xtest.fake_input(self.display, X.MotionNotify, x=-origin.x + x, y=-origin.y + y)
            xtest.fake_input(self.display, X.ButtonPress, 1)
            self.display.sync()
            time.sleep(CLICK_GAP)
            xtest.fake_input(self.display, X.ButtonRelease, 1)
            self.display.sync()
            time.sleep(CLICK_GAP)


def settle(pid, quiet=0.3, limit=5.0):
    """Waits until the process has used no CPU for `quiet` seconds."""
    end = time.monotonic() + limit
    last = cpu_seconds(pid)
    while time.monotonic() < end:
        time.sleep(quiet)
        now = cpu_seconds(pid)
        if now == last:
            return
        last = now


def run_once(screen, command, points, check):
    process, window, first_frame = screen.launch(command)
    pid = process.pid
    settle(pid)
    values = status(pid)
    figures = {"start-up (ms)": first_frame * 1000,
               "resident (MiB)": int(values["VmRSS"]) / 1024,
               "peak resident (MiB)": int(values["VmHWM"]) / 1024}

    cpu, switches = cpu_seconds(pid), context_switches(pid)
    time.sleep(IDLE_SECONDS)
    figures["idle CPU (ms)"] = (cpu_seconds(pid) - cpu) * 1000
    figures["idle wake-ups"] = context_switches(pid) - switches

    cpu = cpu_seconds(pid)
    screen.click(window, points)
    settle(pid)
    figures["66 clicks CPU (ms)"] = (cpu_seconds(pid) - cpu) * 1000 * 66 / len(points)
    if check:
        check(window)
    process.terminate()
    process.wait(timeout=10)
    return figures


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    game, baseline, gamemoves = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    moves = [tuple(map(int, line.split())) for line in subprocess.check_output([gamemoves], text=True).splitlines()]
    if len(moves) != 66:
        sys.exit(f"measure.py: {gamemoves} gave {len(moves)} moves, not 66")
    game_points = (moves + [RESET]) * (GAMES - 1) + moves
    button = (SIZE // 2, SIZE // 2)
    screen = Screen()

    def game_complete(window):
        # The last slot turns grey only when all 66 presses were taken as correct moves.
        if screen.pixel(window, 129, 129) != 0x808080:
            sys.exit("measure.py: the clicks did not complete the game; the press figures would be wrong")

    programs = [("game", [game], game_points, game_complete),
                ("baseline", [baseline], [button] * len(game_points), None)]
    for _, command, points, check in programs:
        run_once(screen, command, points, check)  # warm-up: caches, fonts, the dynamic loader
    results = {name: [] for name, *_ in programs}
    for run in range(runs):
        for name, command, points, check in programs:
            results[name].append(run_once(screen, command, points, check))
        print(f"run {run + 1} of {runs} done", file=sys.stderr)

    keys = list(results["game"][0])
    print(f"Medians of {runs} runs each, after one warm-up, game and baseline alternating:\n")
    print("| figure | game | baseline | game / baseline |")
    print("|---|---:|---:|---:|")
    for key in keys:
        game_median = statistics.median(r[key] for r in results["game"])
        base_median = statistics.median(r[key] for r in results["baseline"])
        ratio = f"{game_median / base_median:.2f}" if base_median else ("–" if not game_median else "∞")
        print(f"| {key} | {game_median:.1f} | {base_median:.1f} | {ratio} |")


if __name__ == "__main__":
    main()
