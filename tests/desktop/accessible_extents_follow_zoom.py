#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The board's accessible extents, as a screen reader or a magnifier reads them over AT-SPI, at
each zoom step: every board button's box must be the button's place on the real window, in the
screen's pixels, so that it still fits the control. Run on Xvfb, in a D-Bus session of its own.

Usage: accessible_extents_follow_zoom.py GAME"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspisession  # noqa: E402
import orcaharness as harness  # noqa: E402


def window_origin(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, check=True).stdout
    values = {}
    for line in info.splitlines():
        name, _, value = line.strip().partition(":")
        values[name] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def button_boxes(pyatspi, application):
    """Each board button's name and box (x, y, width, height) in the screen's coordinates."""
    boxes = {}
    window = application.getChildAtIndex(0)
    for index in range(window.childCount):
        child = window.getChildAtIndex(index)
        if child.getRole() != pyatspi.ROLE_PUSH_BUTTON:
            continue
        extents = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        boxes[child.name] = (extents.x, extents.y, extents.width, extents.height)
    return boxes


def inside(game, scratch):
    import pyatspi
    started = []
    failures = []
    try:
        atspisession.start_accessibility_bus(started)
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=f"{scratch}/config")
        for step in (1, 2, 3):
            game_process = harness.quietly([game, "-platform", "xcb", "--zoom", str(step)], env=environment)
            started.append(game_process)
            window = harness.find_window("^Book Order$", 30)
            left, top, width, height = window_origin(window)
            game_accessible = atspisession.wait_for_application(
                pyatspi, "bookorder", lambda found: len(button_boxes(pyatspi, found)) >= 66)
            boxes = button_boxes(pyatspi, game_accessible)
            # The first row, the books' places at scale 1: 25 by 14 from (8, 8), 24 apart.
            expected_first = (left + 8 * step, top + 8 * step, 25 * step, 14 * step)
            first = boxes.get("1Ch")
            print(f"--zoom {step}: window {width}x{height} at {left},{top}; 1Ch's accessible box {first}")
            if (width, height) != (160 * step, 160 * step):
                failures.append(f"--zoom {step}: the window is {width}x{height}")
            if first != expected_first:
                failures.append(f"--zoom {step}: 1Ch's accessible box is {first}, its button is at {expected_first}")
            # Every button's box the button's size at this step (Hint and Reset are 33 wide), on the window.
            for name, (x, y, box_width, box_height) in sorted(boxes.items()):
                across = 33 if name in ("Hint", "Reset") else 25
                if (box_width, box_height) != (across * step, 14 * step) or not (
                        left <= x and x + box_width <= left + width + 1 and top <= y and y + box_height <= top + height):
                    failures.append(f"--zoom {step}: {name}'s accessible box {(x, y, box_width, box_height)} is not a "
                                    f"{across * step} by {14 * step} box on the window at {left},{top}")
            harness.stop(game_process)
            started.remove(game_process)
    finally:
        atspisession.stop_all(started)
    return atspisession.verdict(failures)


def main():
    game = sys.argv[1]
    if len(sys.argv) == 3 and sys.argv[2] == "--inside":
        with tempfile.TemporaryDirectory() as scratch:
            return inside(game, scratch)
    return atspisession.run_inside_private_desktop(__file__, [game])


if __name__ == "__main__":
    sys.exit(main())
