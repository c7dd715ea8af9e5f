# SPDX-License-Identifier: GPL-3.0-or-later
# A private desktop for reading the game over AT-SPI, as a screen reader or a magnifier does: a
# virtual X server and a D-Bus session of the test's own, the AT-SPI bus and its registry. A test
# runs itself again inside that session (with --inside) and reads the game from there.

import os
import shutil
import subprocess
import sys
import tempfile

import orcaharness as harness


def unmount_below(folder):
    """Lets go of what is mounted below `folder`: the document portal, which the game's portal
    starts, mounts its FUSE folder in the session's runtime folder and may outlive the session by
    a moment."""
    with open("/proc/self/mounts", encoding="utf-8") as mounts:
        points = [line.split()[1].replace("\\040", " ") for line in mounts if len(line.split()) > 1]
    for point in points:
        if not point.startswith(folder + "/"):
            continue
        for command in (["fusermount3", "-u", "-z", point], ["fusermount", "-u", "-z", point], ["umount", "-l", point]):
            if shutil.which(command[0]) and subprocess.run(command, capture_output=True, check=False).returncode == 0:
                break


def run_inside_private_desktop(script, arguments):
    """Runs `script` with `arguments` and --inside on a new Xvfb, in a D-Bus session of its own;
    returns its exit status."""
    scratch = tempfile.mkdtemp(prefix="bookorder-atspi-")
    server = None
    try:
        server, display = harness.start_x_server()
        environment = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=scratch)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "DBUS_SESSION_BUS_ADDRESS"):
            environment.pop(name, None)
        os.chmod(scratch, 0o700)
        return subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(script), *arguments,
                               "--inside"], env=environment, timeout=240, check=False).returncode
    finally:
        if server:
            harness.stop(server)
        unmount_below(scratch)
        shutil.rmtree(scratch)


def start_accessibility_bus(started):
    """Starts the AT-SPI bus and registry in this session, adding them to `started`."""
    started.append(harness.quietly(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"]))
    harness.wait_for(lambda: harness.bus_has("--session", "org.a11y.Bus"), 20, "the AT-SPI bus")
    address = harness.a11y_address()
    started.append(harness.quietly(["/usr/libexec/at-spi2-registryd"]))
    harness.wait_for(lambda: harness.bus_has(f"--bus={address}", "org.a11y.atspi.Registry"), 20,
                     "the AT-SPI registry")


def wait_for_application(pyatspi, name, ready, seconds=30):
    """The application `name` on the AT-SPI bus, once `ready(application)` holds."""
    found = []

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        found[:] = [desktop.getChildAtIndex(index) for index in range(desktop.childCount)
                    if desktop.getChildAtIndex(index).name == name]
        return bool(found) and found[0].childCount > 0 and ready(found[0])

    harness.wait_for(application, seconds, f"{name} on the AT-SPI bus")
    return found[0]


def stop_all(started):
    """Stops what `started` lists, the last started first."""
    for process in reversed(started):
        harness.stop(process)


def verdict(failures):
    """Prints each failure; the exit status the test ends with."""
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0
