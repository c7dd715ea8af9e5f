#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on phoc, Phosh's compositor, on a headless phone-sized output: 720 by 1440 pixels at
# scale 2, a screen 360 wide. The board must open at 2 times, 320 by 320, on Wayland itself
# though an X display is there (XWayland at scale 2 would blow its pixels up), pixel for pixel as
# the game drawn at a device pixel ratio of 4 (2 for the zoom, 2 for the output), centred across.
# Then the game's first moves are played there through phoc's own input path, with a virtual
# pointer (the session phoc starts, tests/support/virtualpointer.py): three right presses and a
# wrong one by the rules (boardoracle), each at its button's centre, the board after each
# compared with boardgrab's after the same presses at the same device pixel ratio.
# Usage: check_phoc.sh GAME BOARDSHOT BOARDGRAB BOARDORACLE SOURCEPRESSES
set -uo pipefail
game=$1 boardshot=$2 boardgrab=$3 oracle=$4 sourcepresses=$5
virtualpointer=$(dirname "${BASH_SOURCE[0]}")/../support/virtualpointer.py

source "$(dirname "${BASH_SOURCE[0]}")/../support/testlib.sh"
need_programs "phoc, grim, xvfb, dbus, imagemagick and python3" phoc grim Xvfb dbus-daemon identify convert compare python3
make_work_folder

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY WAYLAND_SOCKET DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS XDG_SESSION_TYPE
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
# And a session bus, as every Phosh session has: Qt 6.8 on a GNOME desktop says where it finds none.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [ -s "$work/bus" ] && break
    sleep 0.1
done
[ -s "$work/bus" ] || fail "dbus-daemon did not start: $(cat "$work/dbus.log")"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

# A word quoted for the shell and for GLib's parser alike: phoc 0.24 runs its session with
# /bin/sh -c, later ones split it into words themselves.
sh_quoted() { printf "'%s'" "${1//\'/\'\\\'\'}"; }

# No GPU here: wlroots draws with pixman; GSettings in memory, so that phoc's defaults hold
# (it maximizes every window it can, as on a phone). Its session is the virtual pointer, there
# before the game as a phone's touch screen is, so that the game finds phoc's seat and its
# pointer at its start; it reads its commands from one pipe and answers on another, each opened
# here for reading and writing, so that neither side waits for the other to open it.
mkfifo "$work/pointer.in" "$work/pointer.out"
exec {to_pointer}<>"$work/pointer.in" {from_pointer}<>"$work/pointer.out"
printf '#!/bin/sh\nexec /usr/bin/python3 %s <%s >%s 2>%s\n' "$(sh_quoted "$virtualpointer")" \
    "$(sh_quoted "$work/pointer.in")" "$(sh_quoted "$work/pointer.out")" "$(sh_quoted "$work/pointer.log")" >"$work/session"
chmod +x "$work/session"
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 GSETTINGS_BACKEND=memory \
    phoc -C "$work/phoc.ini" -E "$(sh_quoted "$work/session")" >"$work/phoc.log" 2>&1 &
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
# phoc ends with its session: a virtual pointer that could not start says why before grim fails.
read -r -t 10 -u "$from_pointer" pointer_said ||
    fail "phoc's session, the virtual pointer, did not start; it said: $(cat "$work/pointer.log" 2>/dev/null); phoc said: $(cat "$work/phoc.log")"
echo "$pointer_said"
[[ $pointer_said == *" 720x1440 "* ]] || fail "the virtual pointer spans another output than phoc's 720x1440: $pointer_said"
grim "$work/empty.png" 2>"$work/grim.log" || fail "grim cannot take phoc's screen: $(cat "$work/grim.log")"
size=$(identify -format '%wx%h' "$work/empty.png")
[ "$size" = 720x1440 ] || fail "phoc's output is $size, not 720x1440"

# Sends the virtual pointer "$*" and waits for its answer, which it gives once phoc has processed
# the command; leaves the answer in $pointer_said.
pointer() {
    printf '%s\n' "$*" >&"$to_pointer"
    read -r -t 10 -u "$from_pointer" pointer_said ||
        fail "the virtual pointer did not answer \"$*\"; it said: $(cat "$work/pointer.log")"
}
# Out of the board's way, in the output's bottom right corner, where its arrow stays off the
# screenshots' board.
pointer move 719 1439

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
top=$(sed -n 's/^board at [0-9]*,\([0-9]*\):.*/\1/p' <<<"$found")

# The first three steps' sources, then a press the rules refuse: the fifth step's source, which
# the rules must not take at the fourth.
"$sourcepresses" >"$work/sources"
{ sed -n '1,3p' "$work/sources"; sed -n '5p' "$work/sources"; } >"$work/presses"
"$oracle" --rules <"$work/presses" >"$work/boards"
steps=$(sed -n 's/^{"step":\([0-9]*\),.*/\1/p' "$work/boards" | tr '\n' ' ')
scores=$(sed -n 's/.*"score":"\([^"]*\)"}$/\1/p' "$work/boards" | tr '\n' ' ')
echo "presses: $(cut -d' ' -f2 "$work/presses" | tr '\n' ' ')by the rules, steps $steps and scores $scores"
[ "$steps" = "1 2 3 4 4 " ] || fail "the presses chosen are not three right ones and a wrong one by the rules: steps $steps"

# The board's screenshot after "$1" presses, compared with boardgrab's after the same ones at a
# device pixel ratio of 4; waits for the game to draw it. Leaves the count of differing pixels
# in $differing.
await_presses_drawn() {
    local count=$1 _
    head -n "$count" "$work/presses" | QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=4 "$boardgrab" "$work/expected-$count.png" ||
        fail "boardgrab could not draw the board after $count presses"
    for _ in $(seq 40); do
        differing=unknown
        grim "$work/screen-$count.png" 2>/dev/null &&
            convert "$work/screen-$count.png" -crop "640x640+$left+$top" +repage "$work/board-$count.png" &&
            differing=$(compare -metric AE "$work/board-$count.png" "$work/expected-$count.png" null: 2>&1)
        [ "$differing" = 0 ] && return 0
        sleep 0.1
    done
}

await_presses_drawn 0
[ "$differing" = 0 ] || fail "the board at $left,$top differs from boardgrab's before any press in $differing pixels"
count=0
while read -r _ button; do
    row=$(((button - 1) / 6)) column=$(((button - 1) % 6))
    # A board button stands at 8 + 24 by 8 + 12 times its column and row, 25 by 14, in the window's
    # pixels at 1 time; 4 output pixels to each at 2 times on an output at scale 2.
    x=$((left + 4 * (8 + 24 * column) + 50)) y=$((top + 4 * (8 + 12 * row) + 28))
    pointer click "$x" "$y"
    pointer move 719 1439
    count=$((count + 1))
    score=$(sed -n "$((count + 1))s/.*\"score\":\"\([^\"]*\)\"}$/\1/p" "$work/boards")
    await_presses_drawn "$count"
    # A press lost on the way would leave the board before it, which must then differ.
    changed=$(compare -metric AE "$work/expected-$count.png" "$work/expected-$((count - 1)).png" null: 2>&1)
    [ "$changed" != 0 ] || fail "boardgrab's board after press $count is the one before it: a lost click would pass unseen"
    echo "press $count, button $button clicked at $x,$y: $differing pixels differ from the board after the same presses off screen (score $score by the rules)"
    if [ "$differing" != 0 ]; then
        before=$(compare -metric AE "$work/board-$count.png" "$work/expected-$((count - 1)).png" null: 2>&1)
        fail "after press $count (button $button, clicked at output pixel $x,$y through the virtual pointer), the board on phoc differs from boardgrab's after the same presses, score $score, in $differing pixels (from the board before that press, in $before)"
    fi
done <"$work/presses"
echo "phoc: all checks passed"
