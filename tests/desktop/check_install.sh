#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree "$1" for one user, as `cmake --install build --prefix ~/.local` does,
# validates the desktop entry that lands there and starts the game from it with gio, as a desktop
# menu would.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
game=
trap '[ -n "$game" ] && kill $game 2>/dev/null; rm -rf "$work"' EXIT

# A home with a space in it: the entry must still name the binary correctly.
prefix="$work/home of a player/.local"
cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/io.github.bookorder.BookOrder.desktop"
[ -f "$entry" ] || { echo "no desktop entry installed at $entry" >&2; exit 1; }
desktop-file-validate "$entry"
[ -x "$prefix/games/bookorder" ] || { echo "the binary is not at $prefix/games/bookorder" >&2; exit 1; }

# gio launches it with the environment given here: off screen, so that no display is needed, and
# away from a desktop session that may be at work here (gio tells its D-Bus of each launch).
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=offscreen \
    gio launch "$entry" >"$work/launch.log" 2>&1 || {
    cat "$work/launch.log" >&2
    echo "gio could not launch $entry" >&2
    exit 1
}
for _ in $(seq 50); do
    game=$(pgrep -f -x "$prefix/games/bookorder" || true)
    [ -n "$game" ] && break
    sleep 0.1
done
[ -n "$game" ] || { echo "launching $entry started no $prefix/games/bookorder" >&2; grep Exec "$entry" >&2; exit 1; }
echo "launched from $entry: $(grep '^Exec=' "$entry")"
