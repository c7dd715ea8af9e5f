#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game follows the desktop's dark style through Debian's real settings portal
# (xdg-desktop-portal with its GTK back end, which reads GNOME's color-scheme through GSettings and
# dconf), on a bus, a runtime folder, a dconf profile and an X display of the test's own: the style
# switched from no preference to dark while the game runs, a start while dark, a portal slower to
# start than the game waits for it, and GNOME's HighContrast setting, each read from screenshots of
# the window.
# Usage: check_dark_portal.sh BOOKORDER
set -u
game=$1
source "$(dirname "${BASH_SOURCE[0]}")/../support/testlib.sh"
need_programs "dbus, libglib2.0-bin, xvfb, x11-apps, x11-utils, xdotool and imagemagick" \
    dbus-daemon gsettings Xvfb xwd xdotool xwininfo /usr/bin/convert
need_programs "xdg-desktop-portal and xdg-desktop-portal-gtk" /usr/libexec/xdg-desktop-portal \
    /usr/libexec/xdg-desktop-portal-gtk
make_work_folder

# The test's own world: nothing of the player's session is read or written.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
    XDG_DATA_HOME=$work/data
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$work/portals"
chmod 700 "$XDG_RUNTIME_DIR"
echo 'user-db:user' >"$work/dconf-profile"
export DCONF_PROFILE=$work/dconf-profile GSETTINGS_BACKEND=dconf
# The GTK back end alone: GNOME's own needs GNOME Shell.
cp /usr/share/xdg-desktop-portal/portals/gtk.portal "$work/portals/"
export XDG_DESKTOP_PORTAL_DIR=$work/portals XDG_CURRENT_DESKTOP=GNOME
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb

XVFB_LOG=$work/xvfb.log start_xvfb -screen 0 640x480x24 -nolisten tcp || fail "Xvfb gave no display"
pids+=("$xvfb_pid")
export DISPLAY=$xvfb_display

# After the display: the bus starts the portal and its back end with its own environment.
start_bus() {
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=2 2>"$work/bus.pid") || fail "dbus-daemon did not start"
    bus_pid=$(cat "$work/bus.pid")
    pids+=("$bus_pid")
    export DBUS_SESSION_BUS_ADDRESS=$bus
}

# The colour of the window's pixel (x, y), as "r,g,b".
pixel() {
    xwd -silent -id "$1" | /usr/bin/convert xwd:- -crop "1x1+$2+$3" -depth 8 txt:- |
        sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
# Window margin, placed slot 1 and open slot 2, read from one window.
fills() {
    echo "window $(pixel "$1" 2 2) placed $(pixel "$1" 10 10) open $(pixel "$1" 34 10)"
}
# WCAG's contrast ratio of two "r,g,b" colours.
ratio() {
    python3 - "$1" "$2" <<'PY'
import sys
def lum(c):
    def lin(v):
        v = v / 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (int(x) for x in c.split(","))
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)
a, b = sorted((lum(sys.argv[1]), lum(sys.argv[2])), reverse=True)
print(f"{(a + 0.05) / (b + 0.05):.2f}")
PY
}
start_game() {
    "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
    pids+=("$game_pid")
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "the game showed no window ($(cat "$work/game.log"))"
    sleep 0.5
    # Genesis (button 30) into slot 1, so that a placed slot stands beside an open one.
    xdotool mousemove --window "$window" 140 63 click 1
    sleep 0.3
}
# Waits until the window's fills are `want`, reading them `tries` times (50 unless given).
expect_fills() {
    local want=$1 what=$2 tries=${3:-50} seen=
    for _ in $(seq "$tries"); do
        seen=$(fills "$window")
        [ "$seen" = "$want" ] && { echo "$what: $seen"; return 0; }
        sleep 0.1
    done
    fail "$what: expected $want, saw $seen"
}
Light="window 255,255,255 placed 128,128,128 open 255,255,255"
Dark="window 18,18,18 placed 102,102,102 open 18,18,18"

# A portal that takes longer to start than the game waits for it, as at a login on a busy machine:
# the bus's own service file for it, in the test's data folder, which the bus reads first.
mkdir -p "$XDG_DATA_HOME/dbus-1/services"
cat >"$XDG_DATA_HOME/dbus-1/services/org.freedesktop.portal.Desktop.service" <<'SERVICE'
[D-BUS Service]
Name=org.freedesktop.portal.Desktop
Exec=/bin/sh -c 'sleep 3; exec /usr/libexec/xdg-desktop-portal'
SERVICE
start_bus
gsettings set org.gnome.desktop.interface color-scheme prefer-dark || fail "gsettings could not write the private dconf"
start_game
expect_fills "$Dark" "a portal slow to start, dark" 100
gsettings set org.gnome.desktop.interface color-scheme default
expect_fills "$Light" "the slow portal's change to no preference, the same game"
kill "$game_pid"; wait "$game_pid" 2>/dev/null
# The portal and its back end leave with their bus.
kill "$bus_pid"
rm "$XDG_DATA_HOME/dbus-1/services/org.freedesktop.portal.Desktop.service"

start_bus
gsettings set org.gnome.desktop.interface color-scheme default
start_game
expect_fills "$Light" "no preference, at the start"
read_back=$(gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
    --method org.freedesktop.portal.Settings.Read org.freedesktop.appearance color-scheme 2>&1)
echo "the portal's color-scheme after 'default': $read_back"
gsettings set org.gnome.desktop.interface color-scheme prefer-dark
read_back=$(gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
    --method org.freedesktop.portal.Settings.Read org.freedesktop.appearance color-scheme 2>&1)
echo "the portal's color-scheme after 'prefer-dark': $read_back"
expect_fills "$Dark" "prefer-dark, the same game without a restart"
kill "$game_pid"; wait "$game_pid" 2>/dev/null

start_game
expect_fills "$Dark" "a start while dark"

# GNOME's HighContrast: the game paints its own fills, which stay apart in either style.
gsettings set org.gnome.desktop.a11y.interface high-contrast true
gsettings set org.gnome.desktop.interface gtk-theme HighContrast
for scheme in prefer-dark default; do
    gsettings set org.gnome.desktop.interface color-scheme "$scheme"
    sleep 0.5
    seen=$(fills "$window")
    placed=$(echo "$seen" | awk '{print $4}')
    open=$(echo "$seen" | awk '{print $6}')
    apart=$(ratio "$placed" "$open")
    echo "HighContrast, $scheme: $seen: placed and open $apart:1 apart"
    python3 -c "import sys; sys.exit(0 if float('$apart') >= 3 else 1)" ||
        fail "HighContrast, $scheme: placed $placed and open $open are $apart:1 apart, expected 3:1 at least"
done
echo "PASS: the window followed the portal's color-scheme live, at a start and from a slow portal, and kept the states apart under HighContrast"
