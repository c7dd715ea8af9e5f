# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop that the Orca tests play on, and the reading of what Orca said after each key.
#
# A test names its target (the Qt game, or the web page in Chromium): how to start it, the keys
# to press and what Orca must say after each. The rest is here. The desktop is built from nothing
# in a scratch home: a virtual X server, a D-Bus session, the AT-SPI bus and registry, a window
# manager, speech-dispatcher with only its silent dummy module, then Orca and the target. Orca
# writes its debug log to a terminal, which it writes line by line (a file it writes in blocks),
# and the test copies it to a file as it comes, so that it can wait for Orca to load a page. The
# keys are sent at a steady pace, each one's time noted, and the log is read afterwards: whatever
# Orca spoke between one key and the next is that key's answer.

import datetime
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty
from dataclasses import dataclass

# Orca speaks 100 to 150 ms after a key; a reset that renames many buttons keeps it busy longer.
# A key within Orca's 100 ms live-region delay would also throw a waiting message away.
KEY_GAP = 1.5
# Moving over the board is not what is checked; only where the focus ends up.
MOVE_GAP = 0.5

SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*(\{.*\})?$")
# Where Orca takes a page as loaded: it says "Finished loading" on the document's end of busy, and
# handles its load-complete a few milliseconds later. Orca 48 drops a busy change that comes within
# 0.1 s of another unless the document has the focus, and then says nothing: the load-complete
# stays.
LOADED = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - "
                    r"(?:SPEECH OUTPUT: 'Finished loading|WEB: Updating loading state and resetting live regions)")

# The exit status CTest counts as a skip.
SKIPPED = 77


@dataclass
class Press:
    """Keys sent together, with what Orca must say after them beyond its echo of the keys,
    exactly and nothing else; with ends set, only how it ends (where the focus comes to rest);
    with context set, Orca may say where the focus came from and went to (the landmarks it
    leaves, the toolbar it enters) between its echo and those words, which differ by release."""
    keys: str
    said: list
    what: str
    ends: bool = False
    context: bool = False


class OrcaWords:
    """What Orca itself says, which changed between the releases the tests run on.

    Orca 43 (Debian 12) calls a button a push button, Orca 48 (Debian 13) says "button". Orca 43
    echoes no letter keys in a Qt 6.4 program but does in Chromium; Orca 48 echoes them in both."""

    def __init__(self, major, letters=None):
        self.recent = major >= 44
        self.letters = self.recent if letters is None else letters

    def button(self, name):
        return f"{name} button." if self.recent else f"{name} push button."

    def echo(self, keys):
        said = []
        for part in keys.split("+"):
            if part == "ctrl":
                said.append("left control")
            elif part in ("space", "Tab"):
                said.append(part.lower())
            elif self.letters:
                said.append(part)
        return said


class Target:
    """One program the screen reader is tested on. The test runs in two processes: launch and
    close run inside its D-Bus session, check outside it, and game in both."""

    name = "target"
    tools = []
    window = "^Book Order$"
    # Time for Orca to read the window and its focus as they come up.
    settle = 3
    # Instead: seconds after Orca took the page as loaded ("Finished loading") at which the first
    # key goes, each on a launch of its own, as a player who does not wait for Orca's reading.
    after_loading = []

    def __init__(self, argument):
        self.argument = argument

    def words(self, major):
        return OrcaWords(major)

    def game(self, words):
        raise NotImplementedError

    def launch(self, scratch):
        """Starts the program; returns the processes to stop at the end, the program first."""
        raise NotImplementedError

    def close(self, scratch, program):
        close_window(scratch, program)

    def rounds(self):
        """The launches, each named by its first key's wait after the page loaded, or None."""
        return self.after_loading or [None]

    def check(self, scratch, words, before):
        """Failures of the target's own, given what Orca said before the first key."""
        return []


def fail(message):
    print(f"orca test: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.1)
    raise TimeoutError(f"gave up after {seconds} s waiting for {what}")


def find_window(name, seconds):
    """The first window whose name matches `name`. Each try is a search of its own: xdotool's own
    wait (--sync) gives up with an error when a window it looks at goes away meanwhile, as a
    browser's start-up windows do."""
    found = []

    def search():
        result = subprocess.run(["xdotool", "search", "--name", name], capture_output=True, text=True, timeout=10)
        found[:] = result.stdout.split() if result.returncode == 0 else []
        return bool(found)

    wait_for(search, seconds, f"a window named {name!r}")
    return found[0]


def quietly(command, **options):
    return subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **options)


def stop(process, seconds=5):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(seconds)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def key(keys):
    subprocess.run(["xdotool", "key", keys], timeout=10, check=True)


def seconds_of_day(hours, minutes, seconds):
    return int(hours) * 3600 + int(minutes) * 60 + float(seconds)


def now_of_day():
    now = datetime.datetime.now()
    return now.hour * 3600 + now.minute * 60 + now.second + now.microsecond / 1e6


# ---- inside the D-Bus session: the desktop, Orca and the target ----

def bus_has(bus, name):
    # Asked of the bus itself, so that the question does not start the service.
    return "true" in subprocess.run(
        ["dbus-send", bus, "--print-reply=literal", "--dest=org.freedesktop.DBus", "/",
         "org.freedesktop.DBus.NameHasOwner", f"string:{name}"], capture_output=True, text=True,
        check=False).stdout


def a11y_address():
    return subprocess.run(
        ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], capture_output=True, text=True, check=False).stdout.strip()


def a11y_listeners(address):
    """The events someone listens for on the AT-SPI registry; none until Orca has registered."""
    return subprocess.run(
        ["dbus-send", f"--bus={address}", "--print-reply", "--dest=org.a11y.atspi.Registry",
         "/org/a11y/atspi/registry", "org.a11y.atspi.Registry.GetRegisteredEvents"],
        capture_output=True, text=True, check=False).stdout


class OrcaLog:
    """Orca's debug log, read as Orca writes it: through a terminal, which Orca writes line by
    line, copied to a file, with the times Orca took a page as loaded picked out as they come."""

    def __init__(self, path):
        self.master, self.slave = os.openpty()
        # Raw: the lines come as Orca wrote them, with no carriage returns added.
        tty.setraw(self.slave)
        self.device = os.ttyname(self.slave)
        self.loaded = []
        self.lock = threading.Lock()
        self.copier = threading.Thread(target=self.copy, args=(path,), daemon=True)
        self.copier.start()

    def copy(self, path):
        pending = b""
        with open(path, "wb") as log:
            while True:
                try:
                    data = os.read(self.master, 65536)
                except OSError:
                    # The terminal is gone: Orca has closed it, and so has the test.
                    break
                if not data:
                    break
                log.write(data)
                log.flush()
                *lines, pending = (pending + data).split(b"\n")
                for line in lines:
                    match = LOADED.match(line.decode(errors="replace"))
                    if match:
                        with self.lock:
                            self.loaded.append(seconds_of_day(*match.group(1, 2, 3)))

    def wait_for_loaded(self, since, seconds):
        """The time of day at which Orca took a page as loaded, after `since`."""
        found = []

        def loaded():
            with self.lock:
                found[:] = [when for when in self.loaded if when >= since or when < since - 3600]
            return bool(found)

        wait_for(loaded, seconds, "Orca to take the page as loaded")
        return found[0] + (86400 if found[0] < since - 3600 else 0)

    def close(self):
        os.close(self.slave)
        self.copier.join(10)
        os.close(self.master)


def play(presses):
    """Sends the presses; returns the time of day of each, and of the end."""
    sent = []
    for press in presses:
        sent.append(now_of_day())
        names = press.keys.split()
        for index, name in enumerate(names):
            key(name)
            time.sleep(MOVE_GAP if index + 1 < len(names) else KEY_GAP)
    sent.append(now_of_day())
    return sent


def play_inside(target, scratch):
    started = []
    log = OrcaLog(f"{scratch}/orca.log")
    try:
        started.append(quietly(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"]))
        wait_for(lambda: bus_has("--session", "org.a11y.Bus"), 20, "the AT-SPI bus")
        address = a11y_address()
        started.append(quietly(["/usr/libexec/at-spi2-registryd"]))
        wait_for(lambda: bus_has(f"--bus={address}", "org.a11y.atspi.Registry"), 20, "the AT-SPI registry")
        started.append(quietly(["openbox"]))
        # Never --replace: it kills every Orca of this user on the machine, a player's own included.
        orca = quietly(["orca", f"--debug-file={log.device}"])
        started.append(orca)
        wait_for(lambda: "StateChanged" in a11y_listeners(address), 60, "Orca to listen")

        words = target.words(orca_major())
        rounds = []
        for after in target.rounds():
            since = now_of_day()
            launched = target.launch(scratch)
            try:
                window = find_window(target.window, 30)
                subprocess.run(["xdotool", "windowactivate", "--sync", window], timeout=10, check=True)
                if after is None:
                    time.sleep(target.settle)
                else:
                    loaded = log.wait_for_loaded(since, 30)
                    time.sleep(max(0.0, loaded + after - now_of_day()))
                rounds.append({"after": after, "since": since, "sent": play(target.game(words))})
                # The target first, so that no key of Orca's shutdown goes through it.
                target.close(scratch, launched[0])
            finally:
                for process in reversed(launched):
                    stop(process)
        with open(f"{scratch}/keys.json", "w") as times:
            json.dump(rounds, times)

        # Orca acts on SIGTERM only at its next event, so one harmless key follows; it writes its
        # whole log as it exits.
        orca.terminate()
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "shift"], timeout=10, check=False)
        try:
            orca.wait(15)
        except subprocess.TimeoutExpired:
            orca.kill()
    finally:
        for process in reversed(started):
            stop(process)
        log.close()


def close_window(scratch, program):
    """Closes the focused window through the window manager, as a player would, and notes how
    the program ended in scratch/exit, a line each launch."""
    key("alt+F4")
    try:
        closed = program.wait(20)
    except subprocess.TimeoutExpired:
        closed = "still running 20 s after its window was closed"
    with open(f"{scratch}/exit", "a") as exit_status:
        exit_status.write(f"{closed}\n")


def closed_cleanly(scratch):
    with open(f"{scratch}/exit") as exit_status:
        closed = exit_status.read().split("\n")[:-1]
    return [f"it did not end cleanly when its window was closed: {status}" for status in closed if status != "0"]


# ---- outside: the X server, the scratch home, and the checks ----

def make_locales(folder, names):
    """Compiles the locales `names` ("es_ES.UTF-8") into `folder`, for LOCPATH: a player's system
    has its language's locale, and a program started in a language without it is told so by Qt
    (6.8 warns that it fell back to C.UTF-8). The machine's own locales stay as they are."""
    os.makedirs(folder, exist_ok=True)
    for name in names:
        language, _, charmap = name.partition(".")
        subprocess.run(["localedef", "--no-archive", "-i", language, "-f", charmap or "UTF-8",
                        os.path.join(folder, name)], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return folder


def start_x_server():
    # Xvfb picks the display itself: a number picked here could be one that an X server in
    # another chroot or container holds through its abstract socket, unseen in /tmp, where the
    # game and Orca would then open. -noreset: a server that resets as its last client leaves
    # refuses a game started again meanwhile, as the AT-SPI tests start it one case after another.
    reader, writer = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-noreset", "-screen", "0", "1024x768x24", "-nolisten",
                               "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=[writer])
    os.close(writer)
    with os.fdopen(reader) as numbers:
        number = numbers.readline().strip()
    if not number.isdigit():
        stop(server)
        fail("Xvfb did not start")
    return server, f":{number}"


def stop_speech_dispatcher(runtime):
    # Orca starts it, and it leaves the session to live on its own until idle.
    try:
        with open(f"{runtime}/speech-dispatcher/pid/speech-dispatcher.pid") as pid_file:
            pid = int(pid_file.read().split()[0])
    except (OSError, ValueError, IndexError):
        return
    try:
        os.kill(pid, signal.SIGTERM)
        for _ in range(50):
            os.kill(pid, 0)
            time.sleep(0.1)
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def speech_lines(log_path):
    spoken = []
    day = 0.0
    last = None
    with open(log_path, errors="replace") as log:
        for line in log:
            match = SPEECH.match(line.rstrip("\n"))
            if not match:
                continue
            when = seconds_of_day(*match.group(1, 2, 3)) + day
            if last is not None and when < last - 3600:
                day += 86400
                when += 86400
            last = when
            spoken.append((when, match.group(4).strip()))
    return spoken


def loaded_times(log_path):
    with open(log_path, errors="replace") as log:
        return [seconds_of_day(*match.group(1, 2, 3)) for match in map(LOADED.match, log) if match]


def orca_major():
    # Read from Orca's package: starting Orca, even for --version, may stop a running one.
    version = subprocess.run(["/usr/bin/python3", "-c", "from orca import orca_platform; print(orca_platform.version)"],
                             capture_output=True, text=True, timeout=30, check=False).stdout
    found = re.search(r"(\d+)\.\d+", version)
    return int(found.group(1)) if found else 0


# How far the first key may miss its time after the page loaded.
LATE = 0.3


def check(target, scratch, words):
    with open(f"{scratch}/keys.json") as times:
        rounds = json.load(times)
    spoken = speech_lines(f"{scratch}/orca.log")
    loads = loaded_times(f"{scratch}/orca.log")
    failures = []
    befores = []
    for round_ in rounds:
        since, sent = round_["since"], round_["sent"]
        if sent[0] < (spoken[0][0] if spoken else 0) - 3600:
            since, sent = since + 86400, [when + 86400 for when in sent]
        heading = ""
        if round_["after"] is not None:
            loaded = [when for when in loads if since <= when < sent[0]]
            waited = sent[0] - loaded[0] if loaded else None
            heading = f"[first key {round_['after']} s after loading] "
            if waited is None or abs(waited - round_["after"]) > LATE:
                failures.append(f"{heading}the first key went {waited if waited is None else round(waited, 2)} s "
                                f"after Orca took the page as loaded")
            else:
                heading = f"[first key {waited:.2f} s after loading] "
        before = [text for when, text in spoken if since <= when < sent[0]]
        befores.append(before)
        print(f"{heading}Orca before the first key: " + " | ".join(repr(text) for text in before))
        for index, press in enumerate(target.game(words)):
            heard = [text for when, text in spoken if sent[index] <= when < sent[index + 1]]
            print(f"{heading}Orca after {press.keys!r} ({press.what}): " + " | ".join(repr(text) for text in heard))
            failures.extend(heading + failure for failure in heard_wrong(press, heard, words))
    return failures + target.check(scratch, words, befores[0])


def heard_wrong(press, heard, words):
    """What is wrong with what Orca said after `press`, as a list of at most one failure."""
    if press.ends:
        if heard[len(heard) - len(press.said):] != press.said:
            return [f"after {press.keys!r} ({press.what}) expected it to end with {press.said}, heard {heard}"]
        return []
    expected = words.echo(press.keys) + press.said
    if press.context and len(heard) >= len(expected):
        echo = words.echo(press.keys)
        if heard[:len(echo)] == echo and heard[len(heard) - len(press.said):] == press.said:
            return []
        return [f"after {press.keys!r} ({press.what}) expected {echo}, Orca's words of where the "
                f"focus went, then {press.said}; heard {heard}"]
    if heard != expected:
        return [f"after {press.keys!r} ({press.what}) expected {expected}, heard {heard}"]
    return []


def main(target_class, usage):
    if len(sys.argv) == 4 and sys.argv[1] == "--inside":
        play_inside(target_class(sys.argv[2]), sys.argv[3])
        return
    if len(sys.argv) != 2:
        fail(f"usage: {usage}")
    target = target_class(os.path.abspath(sys.argv[1]))
    for tool in ["Xvfb", "xdotool", "dbus-run-session", "dbus-send", "openbox", "orca", "speech-dispatcher",
                 *target.tools]:
        if not shutil.which(tool):
            fail(f"{tool} not found: scripts/test.sh installs it")
    # Orca will not start beside another Orca of the same user, wherever that one runs: rather
    # than stop somebody's screen reader, the test stands aside.
    running = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True).stdout
    if running.strip():
        print(f"orca test: skipped: Orca already runs for this user (pid {' '.join(running.split())})")
        sys.exit(SKIPPED)

    scratch = tempfile.mkdtemp(prefix=f"bookorder-orca-{target.name}-")
    server = None
    failures = []
    try:
        home = f"{scratch}/home"
        runtime = f"{scratch}/run"
        os.makedirs(f"{home}/.config/speech-dispatcher")
        os.mkdir(runtime, 0o700)
        with open(f"{home}/.config/speech-dispatcher/speechd.conf", "w") as conf:
            conf.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nAudioOutputMethod "libao"\n')
        # The dummy module still plays a sound of its own: libao's null driver swallows it.
        with open(f"{home}/.libao", "w") as conf:
            conf.write("default_driver=null\n")
        server, display = start_x_server()
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith(("DBUS_", "XDG_", "QT_", "WAYLAND_", "AT_SPI"))}
        environment.update(HOME=home, XDG_RUNTIME_DIR=runtime, DISPLAY=display)
        try:
            with open(f"{scratch}/session.out", "w") as output:
                subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(sys.argv[0]), "--inside",
                                target.argument, scratch], env=environment, timeout=240, check=True,
                               stdout=output, stderr=subprocess.STDOUT)
        finally:
            stop_speech_dispatcher(runtime)
        failures = check(target, scratch, target.words(orca_major()))
    except (subprocess.SubprocessError, OSError, TimeoutError) as error:
        failures = [f"the run did not complete: {error}"]
    finally:
        if server:
            stop(server)
        if failures and os.environ.get("BOOKORDER_KEEP_ORCA_LOG"):
            print(f"orca test: kept {scratch}", file=sys.stderr)
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        fail("\n".join(failures))
    print(f"orca test: every press answered in the {target.name}")
