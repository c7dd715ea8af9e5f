#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on phoc, Phosh's compositor, on a headless phone-sized output: 720 by 1440 pixels at
# scale 2, a screen 360 wide. The board must open at 2 times, 320 by 320, on Wayland itself
# though an X display is there (XWayland at scale 2 would blow its pixels up), pixel for pixel as
# the game drawn at a device pixel ratio of 4 (2 for the zoom, 2 for the output), centred across.
# Usage: check_phoc.sh GAME BOARDSHOT
set -uo pipefail
game=$1 boardshot=$2

source "$(dirname "${BASH_SOURCE[0]}")/../support/testlib.sh"
need_programs "phoc, grim, xvfb and imagemagick" phoc grim Xvfb identify
make_work_folder

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS XDG_SESSION_TYPE
cat >"$work/phoc.ini" <<'INI'
[core]
xwayland=false

[output:HEADLESS-1]
mode=720x1440
scale=2
INI

# An X display beside it, as in a Phosh session with XWayland: the game must not take it.
start_xvfb -screen 0 640x480x24 -nolisten tcp || fail "Xvfb did not start"
pids+=("$xvfb_pid")
export DISPLAY=$xvfb_display

# No GPU here: wlroots draws with pixman; GSettings in memory, so that phoc's defaults hold
# (it maximizes every window it can, as on a phone).
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 GSETTINGS_BACKEND=memory \
    phoc -C "$work/phoc.ini" -E "sleep 600" >"$work/phoc.log" 2>&1 &
pids+=($!)
socket=
for _ in $(seq 100); do
    socket=$(sed -n "s/^Running compositor on wayland display '\(.*\)'.*/\1/p" "$work/phoc.log")
    [ -n "$socket" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$socket" ]; then
    echo "check_phoc: phoc did not start on a headless output here; what it said:" >&2
    sed 's/^/  /' "$work/phoc.log" >&2
    exit 77
fi
export WAYLAND_DISPLAY=$socket
grim "$work/empty.png" 2>"$work/grim.log" || fail "grim cannot take phoc's screen: $(cat "$work/grim.log")"
size=$(identify -format '%wx%h' "$work/empty.png")
[ "$size" = 720x1440 ] || fail "phoc's output is $size, not 720x1440"

XDG_CURRENT_DESKTOP=Phosh:GNOME "$game" >"$work/game.log" 2>&1 &
pids+=($!)
found=
for _ in $(seq 50); do
    sleep 0.2
    grim "$work/screen.png" 2>/dev/null || continue
    status=0
    found=$(QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=4 "$boardshot" "$work/screen.png" 2>/dev/null) || status=$?
    [ $status -eq 0 ] && break
    found=
done
[ -s "$work/game.log" ] && fail "the game printed: $(cat "$work/game.log")"
[ -n "$found" ] || fail "no board of 640 by 640 output pixels drawn at a device pixel ratio of 4 in phoc's screen (boardshot: $(QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=4 "$boardshot" "$work/screen.png" 2>&1 | tail -n 1))"
echo "phoc, 720x1440 at scale 2: $found"
left=$(sed -n 's/^board at \([0-9]*\),.*/\1/p' <<<"$found")
right=$((720 - left - 640))
echo "margins across: $left and $right output pixels"
# Within one logical pixel of the window, at the device pixel ratio of 4, and the frame's own
# lopsidedness of a pixel or two.
[ $((left > right ? left - right : right - left)) -le 8 ] || fail "the board is not centred across: $left and $right"
echo "input: not played here; wlroots' headless back end has no input device, and a virtual pointer needs a client of its own"
echo "phoc: all checks passed"
