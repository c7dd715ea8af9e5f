#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/board.png: the game under a virtual X server, a few moves and a hint into a game,
# at twice the size. Usage: scripts/screenshot.sh [output.png]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

output=${1:-$ROOT/docs/board.png}
ensure_packages "${BUILD_PACKAGES[@]}" xvfb x11-apps x11-utils xdotool imagemagick
build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo

game=
start_xvfb -screen 0 640x480x24 -nolisten tcp || fail "Xvfb did not start"
server=$xvfb_pid
trap 'kill $game $server 2>/dev/null || true' EXIT
export DISPLAY=$xvfb_display
ensure_runtime_dir

QT_SCALE_FACTOR=2 "$ROOT/build/app/bookorder" &
game=$!
window=
for _ in $(seq 50); do
    window=$(xdotool search --name '^Book Order$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "the game's window did not appear"
sleep 0.5

# The first five books, a wrong press, then a hint for the sixth. Points are the middles of the
# buttons' visible cells, doubled.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.1; }
for button in 30 26 46 54 22 14; do
    row=$(((button - 1) / 6)) column=$(((button - 1) % 6))
    click $(((8 + 24 * column + 12) * 2)) $(((8 + 12 * row + 6) * 2))
done
click 33 302
sleep 0.3
xwd -silent -id "$window" | convert xwd:- "$output"
echo "wrote $output"
