#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The zoom keys on a real X display: the window's size read with xwininfo after each key pressed
# with xdotool, its centre kept; the step kept across a restart, and written to the settings only
# on a zoom key, as strace sees the files opened and renamed; --zoom 3 drawn pixel for pixel as
# the game run with QT_SCALE_FACTOR=3, and a whole game played by clicks at 3 times.
# Usage: check_zoom_keys.sh GAME BOARDGRAB BOARDORACLE SOURCEPRESSES
set -uo pipefail
game=$1 boardgrab=$2 oracle=$3 sourcepresses=$4

source "$(dirname "${BASH_SOURCE[0]}")/../support/testlib.sh"
need_programs "xvfb, xdotool, x11-utils, imagemagick, strace and openbox" Xvfb xdotool xwininfo import compare strace openbox
work=$(mktemp -d)
pids=()
cleanup() {
    stop_processes "${pids[@]}"
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fault() {
    printf 'FAIL: %s\n' "$*" >&2
    failures=$((failures + 1))
}

# Settings and runtime of the test's own, never the player's.
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
settings=$XDG_CONFIG_HOME/bookorder/bookorder.conf
XVFB_LOG=$work/xvfb.log start_xvfb -screen 0 1920x1200x24 -nolisten tcp || { echo "check_zoom_keys: Xvfb did not start" >&2; exit 1; }
pids+=("$xvfb_pid")
export DISPLAY=$xvfb_display

# Starts the game with "$@" (under strace, its file opens and renames logged to $work/strace.log)
# and waits for its window; sets window and game_pid.
start_game() {
    strace -f -qq -e trace=openat,rename,renameat2 -o "$work/strace.log" "$game" -platform xcb "$@" \
        >"$work/game.log" 2>&1 &
    game_pid=$!
    pids+=("$game_pid")
    window=
    local _
    for _ in $(seq 100); do
        window=$(xdotool search --name '^Book Order$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && [ "$(window_size)" != 0x0 ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "check_zoom_keys: the game's window did not map: $(cat "$work/game.log")" >&2
        if kill -0 "$xvfb_pid" 2>/dev/null; then echo "  Xvfb $DISPLAY still runs" >&2; else echo "  Xvfb $DISPLAY has ended" >&2; fi
        sed 's/^/  Xvfb: /' "$work/xvfb.log" >&2
        exit 1
    fi
    # Mapped is not yet drawn: a moment for the first frame.
    sleep 0.5
    xdotool windowfocus "$window" 2>/dev/null || true
}

# The game, not strace, which would let it run on detached; strace ends with it.
stop_game() {
    local traced
    traced=$(cat /proc/"$game_pid"/task/*/children 2>/dev/null)
    [ -n "$traced" ] && kill $traced 2>/dev/null
    wait "$game_pid" 2>/dev/null
    local _
    for _ in $(seq 50); do
        xdotool search --name '^Book Order$' >/dev/null 2>&1 || break
        sleep 0.1
    done
}

window_size() { xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
window_centre() {
    xwininfo -id "$window" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x + w / 2 "," y + h / 2 }'
}

# The settings file opened for writing, created or renamed into place, as strace logged it.
settings_writes() {
    grep -E 'bookorder\.conf' "$work/strace.log" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|rename' || true
}

# Presses key "$1" and waits until the window's size is "$2".
key_to_size() {
    local key=$1 expected=$2 _ size
    xdotool key --window "$window" --clearmodifiers "$key"
    for _ in $(seq 30); do
        size=$(window_size)
        [ "$size" = "$expected" ] && break
        sleep 0.1
    done
    echo "after $key: $size, centre $(window_centre)"
    [ "$size" = "$expected" ] || fault "$key: expected the window at $expected, xwininfo says $size"
}

# Clicks board button "$1" at zoom step "$2".
click_button() {
    local button=$1 times=$2 row column
    row=$(((button - 1) / 6)) column=$(((button - 1) % 6))
    xdotool mousemove --window "$window" $(((8 + 24 * column + 12) * times)) $(((8 + 12 * row + 7) * times)) click 1
}

echo "== the zoom keys"
start_game
centre=$(window_centre)
echo "opened: $(window_size), centre $centre"
[ "$(window_size)" = 160x160 ] || fault "a first start opens at 160x160, xwininfo says $(window_size)"
click_button "$("$sourcepresses" | head -n 1 | cut -d' ' -f2)" 1
sleep 0.3
[ -z "$(settings_writes)" ] || fault "a board press wrote the settings: $(settings_writes)"
key_to_size ctrl+plus 320x320
writes_after_key=$(settings_writes | wc -l)
[ "$writes_after_key" -gt 0 ] || fault "Ctrl+Plus wrote no settings"
key_to_size ctrl+plus 480x480
[ "$(window_centre)" = "$centre" ] || fault "the window grew off its centre $centre: $(window_centre)"
key_to_size ctrl+0 160x160
key_to_size ctrl+equal 320x320
key_to_size ctrl+shift+equal 480x480
key_to_size ctrl+minus 320x320
key_to_size ctrl+KP_Subtract 160x160
key_to_size ctrl+KP_Add 320x320
writes_before_click=$(settings_writes | wc -l)
click_button 2 2
sleep 0.3
[ "$(settings_writes | wc -l)" = "$writes_before_click" ] || fault "a board press at 2 times wrote the settings"
echo "settings writes seen by strace:"
settings_writes | sed 's/^/  /'
stop_game
echo "kept: $(cat "$settings")"

echo "== the kept step, at the next start"
start_game
echo "opened: $(window_size)"
[ "$(window_size)" = 320x320 ] || fault "the kept step 2 opens at 320x320, xwininfo says $(window_size)"
[ -z "$(settings_writes)" ] || fault "a start wrote the settings: $(settings_writes)"
stop_game

echo "== --zoom 3, and a whole game at 3 times"
"$sourcepresses" >"$work/presses"
"$oracle" --rules <"$work/presses" | tail -n 1 | grep -q '"score":"660"' ||
    fault "the source presses do not score 660 by the rules"
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=3 "$boardgrab" "$work/start-3.png" </dev/null
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=3 "$boardgrab" "$work/end-3.png" <"$work/presses"
start_game --zoom 3
echo "opened: $(window_size)"
[ "$(window_size)" = 480x480 ] || fault "--zoom 3 opens at 480x480, xwininfo says $(window_size)"
import -window "$window" "$work/start.png"
differing=$(compare -metric AE "$work/start.png" "$work/start-3.png" "$work/start-diff.png" 2>&1)
echo "--zoom 3 against QT_SCALE_FACTOR=3: $differing pixels differ"
[ "$differing" = 0 ] || fault "--zoom 3: $differing pixels differ from the game under QT_SCALE_FACTOR=3"
while read -r _ button; do
    click_button "$button" 3
done <"$work/presses"
sleep 0.5
import -window "$window" "$work/end.png"
differing=$(compare -metric AE "$work/end.png" "$work/end-3.png" "$work/end-diff.png" 2>&1)
echo "after the 66 presses at 3 times, against QT_SCALE_FACTOR=3 with score 660: $differing pixels differ"
[ "$differing" = 0 ] || fault "the game played at 3 times: $differing pixels differ from the game under QT_SCALE_FACTOR=3"
stop_game
[ "$(cat "$settings")" = "$(printf '[General]\nzoom=2')" ] || fault "--zoom changed the kept step: $(cat "$settings")"

echo "== a kept step that holds the board but not the frame, on a 600x500 screen with openbox"
stop_processes "$xvfb_pid"
XVFB_LOG=$work/xvfb.log start_xvfb -screen 0 600x500x24 -nolisten tcp || { echo "check_zoom_keys: Xvfb did not start" >&2; exit 1; }
pids+=("$xvfb_pid")
export DISPLAY=$xvfb_display
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# Until openbox manages the screen, a window would open unframed; a busy machine may take many
# seconds to start it.
managed=
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { managed=1; break; }
    sleep 0.1
done
[ -n "$managed" ] || { echo "check_zoom_keys: openbox did not take the screen in 30 s: $(cat "$work/openbox.log")" >&2; exit 1; }
printf '[General]\nzoom=3\n' >"$settings"
start_game
for _ in $(seq 200); do
    xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && [ "$(window_size)" = 320x320 ] && break
    sleep 0.1
done
echo "opened: $(window_size), frame $(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //')"
[ "$(window_size)" = 320x320 ] ||
    fault "the kept step 3 (480 and a frame on a 500-pixel screen) opens at 320x320, xwininfo says $(window_size)"
stop_game

[ $failures = 0 ] && echo "zoom keys: all checks passed"
exit $((failures > 0))
