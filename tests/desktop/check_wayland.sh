#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the game on weston, a real Wayland compositor, and checks that it speaks Wayland natively:
# the window maps with its title and the desktop entry's ID, the board is drawn pixel for pixel as
# off screen, a click on Gen places it for 10, and the game prints nothing.
# Usage: tests/desktop/check_wayland.sh GAME BOARDSHOT DESKTOP_ENTRY (the entry or its .in template)
#
# First on weston's headless back end with no X display at all, under WAYLAND_DEBUG=client to
# read the protocol; then, for a pointer, on weston nested in Xvfb, clicked through with xdotool,
# with DISPLAY set as in a desktop session with XWayland, where the game must still pick Wayland.
set -euo pipefail
game=$1 boardshot=$2 entry=$3

fail() {
    printf 'check_wayland: %s\n' "$*" >&2
    exit 1
}
for tool in weston weston-screenshooter Xvfb xdotool; do
    command -v "$tool" >/dev/null || fail "$tool not found: install weston, xvfb and xdotool"
done

# The desktop entry's ID is its file name, as installed.
app_id=$(basename "$entry" .in)
app_id=${app_id%.desktop}
grep -qx "Icon=$app_id" "$entry" || fail "$entry names another icon than $app_id: $(grep '^Icon=' "$entry")"

work=$(mktemp -d)
found=
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/../support/stopprocesses.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xdisplay.sh"
cleanup() {
    stop_processes "${pids[@]}"
    rm -rf "$work"
}
trap cleanup EXIT

# A desktop session's runtime directory: private, and ours alone.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR" "$work/shots"
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET WAYLAND_DEBUG QT_QPA_PLATFORM QT_SCALE_FACTOR XDG_SESSION_TYPE
cat >"$work/weston.ini" <<'INI'
[shell]
panel-position=none
background-color=0xff336699
[input-method]
path=
INI

# Starts weston with back end "$1" and the options that follow, on a fresh socket; waits until
# it takes screenshots, which its shell allows once it is up.
start_weston() {
    local backend=$1
    shift
    socket=bookorder-$$-$RANDOM
    weston --backend="$backend" --socket="$socket" --config="$work/weston.ini" --use-pixman --idle-time=0 \
        --debug --width=480 --height=360 "$@" >>"$work/weston.log" 2>&1 &
    pids+=($!)
    local _
    for _ in $(seq 100); do
        shoot "$work/shots/probe.png" 2>/dev/null && return 0
        kill -0 "${pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    cat "$work/weston.log" >&2
    fail "weston ($backend) did not start"
}

# Saves weston's whole output to "$1".
shoot() {
    rm -f "$work"/shots/wayland-screenshot-*.png
    (cd "$work/shots" && WAYLAND_DISPLAY=$socket weston-screenshooter) >/dev/null 2>&1 || return 1
    mv "$work"/shots/wayland-screenshot-*.png "$1" 2>/dev/null
}

# Takes screenshots until boardshot finds the board in one as it is drawn off screen (after a
# click on Gen with --after-gen). Leaves boardshot's last line in $found.
await_board() {
    local _ status
    for _ in $(seq 50); do
        if shoot "$work/screen.png"; then
            status=0
            found=$(QT_QPA_PLATFORM=offscreen "$boardshot" "$work/screen.png" "$@") || status=$?
            [ $status -eq 0 ] && return 0
            [ $status -eq 1 ] || fail "boardshot failed: $found"
        fi
        sleep 0.1
    done
    return 1
}

stop_game() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# What the game itself printed: everything on stdout, and on stderr what is not a protocol line.
game_output() {
    cat "$work/$1.out"
    grep -Ev '^\[ *[0-9]+\.[0-9]+\] ' "$work/$1.err" || true
}

echo "== weston, headless back end, no X display"
start_weston headless-backend.so
WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=client "$game" >"$work/headless.out" 2>"$work/headless.err" &
game_pid=$!
pids+=($game_pid)
await_board || fail "the board never showed on weston as it does off screen: $found"
echo "$found"
stop_game $game_pid

# The client's requests and events as WAYLAND_DEBUG wrote them, without time stamps or (in newer
# libwayland) queue names; objects are written interface@id, or interface#id in newer libwayland.
protocol() {
    grep -E "$1" "$work/headless.err" | sed -E 's/^\[ *[0-9]+\.[0-9]+\] +(\{[^}]*\} +)?//' || true
}
toplevel='xdg_toplevel[@#][0-9]+'
protocol "$toplevel\\.(set_title|set_app_id|set_min_size|set_max_size|configure)\\(|set_window_geometry\\(" |
    awk '!seen[$0]++'
[ -n "$(protocol "$toplevel\\.set_title\\(\"Book Order\"\\)")" ] || fail "the window's title is not \"Book Order\""
[ -n "$(protocol "$toplevel\\.set_app_id\\(\"$app_id\"\\)")" ] ||
    fail "the window's app id is not the desktop entry's ID, $app_id"
[ -n "$(protocol 'xdg_surface[@#][0-9]+\.ack_configure\(')" ] || fail "the window never acknowledged a configure"
min=$(protocol "$toplevel\\.set_min_size\\(" | tail -n 1 | sed -E 's/.*\((.*)\)/\1/')
max=$(protocol "$toplevel\\.set_max_size\\(" | tail -n 1 | sed -E 's/.*\((.*)\)/\1/')
[ -n "$min" ] && [ "$min" = "$max" ] || fail "the window does not ask for one fixed size: min ($min), max ($max)"
[ -z "$(game_output headless)" ] || fail "the game printed: $(game_output headless)"

echo "== weston in Xvfb, clicked through with xdotool, DISPLAY set"
XVFB_LOG=$work/xvfb.log start_xvfb -screen 0 640x480x24 -nolisten tcp || fail "could not start Xvfb: $(cat "$work/xvfb.log")"
pids+=($xvfb_pid)
export DISPLAY=$xvfb_display
start_weston x11-backend.so
nested=$(xdotool search --class '^Weston Compositor$' | head -n 1)
[ -n "$nested" ] || fail "weston's window did not appear on Xvfb"

WAYLAND_DISPLAY=$socket "$game" >"$work/nested.out" 2>"$work/nested.err" &
game_pid=$!
pids+=($game_pid)
# The pointer may lie over the board in the first screenshot, so that one only has to find it:
# all but a pointer's worth of its pixels as drawn off screen.
for _ in $(seq 50); do
    shoot "$work/screen.png" && found=$(QT_QPA_PLATFORM=offscreen "$boardshot" "$work/screen.png") || true
    differing=$(sed -nE 's/^board at [0-9]+,[0-9]+: ([0-9]+) of .*/\1/p' <<<"$found")
    [ -n "$differing" ] && [ "$differing" -le 1000 ] && break
    sleep 0.1
done
if [ -z "$differing" ] || [ "$differing" -gt 1000 ]; then
    [ -z "$(xdotool search --name '^Book Order$' 2>/dev/null)" ] ||
        fail "the game opened its window on X although a Wayland display was there"
    fail "no board found on the nested weston: $found"
fi
board_x=$(sed -nE 's/^board at ([0-9]+),.*/\1/p' <<<"$found")

# Weston draws the pointer into its output: keep it parked on the side away from the window.
if [ "$board_x" -lt 160 ]; then park="450 20"; else park="10 20"; fi
# Weston learns of the pointer only when it enters its window.
xdotool mousemove 630 470
sleep 0.2
xdotool mousemove --window "$nested" $park
await_board || fail "the board is not drawn on the nested weston as off screen: $found"
echo "$found"
gen=$(sed -nE 's/.*Gen at ([0-9]+),([0-9]+)$/\1 \2/p' <<<"$found")
xdotool mousemove --window "$nested" $gen
sleep 0.2
xdotool click 1
sleep 0.2
xdotool mousemove --window "$nested" $park
await_board --after-gen || fail "after a click on Gen the board does not show Gen placed and a score of 10: $found"
echo "after a click on Gen: $found"
stop_game $game_pid
[ ! -s "$work/nested.out" ] && [ ! -s "$work/nested.err" ] ||
    fail "the game printed: $(cat "$work/nested.out" "$work/nested.err")"
echo "the game printed nothing"
