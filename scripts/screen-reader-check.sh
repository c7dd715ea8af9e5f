#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running game from outside, as a screen reader does: the game under a virtual X
# server with a D-Bus session and the AT-SPI bus, the controls' roles, names and descriptions
# listed, then AFButton30 pressed through its AT-SPI action and its neighbours read again.
# Usage: scripts/screen-reader-check.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" xvfb x11-utils at-spi2-core dbus-x11 python3-pyatspi
build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo

start_xvfb -screen 0 640x480x24 -nolisten tcp || fail "Xvfb did not start"
server=$xvfb_pid
export DISPLAY=$xvfb_display
ensure_runtime_dir

eval "$(dbus-launch --sh-syntax)"
trap 'kill $game $server $DBUS_SESSION_BUS_PID 2>/dev/null || true' EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$ROOT/build/app/bookorder" &
game=$!
sleep 2

# Debian's pyatspi is for Debian's own Python.
/usr/bin/python3 - <<'PY'
import time
import pyatspi

def find_app():
    for _ in range(50):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "bookorder":
                return app
        time.sleep(0.1)
    raise SystemExit("the game did not show up on the AT-SPI bus")

def controls(app):
    found = {}
    def walk(node):
        for child in node:
            if child is None:
                continue
            found.setdefault(child.getRoleName(), []).append(child)
            walk(child)
    walk(app)
    return found

app = find_app()
window = app[0]
print(f"application {app.name!r}, window {window.name!r} ({window.getRoleName()})")
found = controls(app)
for role, nodes in sorted(found.items()):
    print(f"{len(nodes):3} x {role}")
buttons = found.get("push button", [])
labels = found.get("label", [])
for node in buttons[:3] + buttons[-3:] + labels:
    print(f"   {node.getRoleName()}: name {node.name!r}, description {node.description!r}")

by_name = {}
for node in buttons:
    by_name.setdefault(node.name, node)
gen = by_name["Gen"]
action = gen.queryAction()
print(f"pressing {gen.name!r} through its action {action.getName(0)!r}")
action.doAction(0)
time.sleep(0.5)
after = controls(app)
for node in after.get("push button", [])[:1]:
    print(f"   first button now: name {node.name!r}, description {node.description!r}")
for node in after.get("push button", []):
    if node.description.endswith("slot 30"):
        print(f"   slot 30 now: name {node.name!r}, description {node.description!r}")
for node in after.get("label", []):
    print(f"   label now: name {node.name!r}, description {node.description!r}")
PY
