#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the game on the compositors of the two desktops most players have, GNOME's mutter and
# KDE Plasma's KWin, each nested on Xvfb with the settings a session of that desktop has, and
# reads from the screenshot the frame the player sees: the whole title, a close box, no minimize
# and no maximize box, the window's place; and its fixed size from what the window tells the
# compositor (the X properties through XWayland, else the Wayland protocol).
# Usage: tests/desktop/check_desktop_frames.sh GAME BOARDSHOT FRAMESHOT DESKTOP_ENTRY.in ICON.svg
# BOOKORDER_SHOT_DIR=<folder> keeps each desktop's screenshot and the title cut from it.
#
# On KWin the frame is KWin's alone whatever the game asks: its minimize box, and the room its
# Breeze frame leaves the title ("Bo…er"), are shown and not judged (see the README). Its box at
# the left, the window menu, shows the window's icon: the game's own, as a player sees it with the
# game installed (its desktop entry and icon, here in a scratch XDG_DATA_DIRS); without them
# whatever the machine gives: the icon theme's for a program it does not know (Breeze's Wayland
# "W"), nothing, or the game's own where its package is installed.
set -euo pipefail
game=$1 boardshot=$2 frameshot=$3 entry_template=$4 icon_svg=$5

fail() {
    printf 'check_desktop_frames: %s\n' "$*" >&2
    exit 1
}
for tool in Xvfb mutter kwin_wayland dbus-daemon import xprop xdotool tesseract rsvg-convert; do
    command -v "$tool" >/dev/null ||
        fail "$tool not found: install mutter, kwin-wayland, kwin-style-breeze, xvfb, dbus, imagemagick, x11-utils, xdotool, tesseract-ocr and librsvg2-bin"
done

# The compositors' output, and the Xvfb screen they are nested on.
width=1000 height=740
# How far the window's centre may lie from the screen's: Qt places an X window by its inside, so
# the frame's title bar pushes it down by half its height.
centre_slack=24

work=$(mktemp -d)
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/../support/stopprocesses.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xdisplay.sh"
cleanup() {
    stop_processes "${pids[@]}"
    rm -rf "$work"
}
trap cleanup EXIT
# The game's desktop entry and icon where its package puts them, in a data folder of the test's
# own; and the icon drawn large, as frameshot compares it.
app_id=$(basename "$entry_template" .desktop.in)
mkdir -p "$work/share/applications" "$work/share/icons/hicolor/scalable/apps"
sed "s|@BOOKORDER_EXEC@|\"$game\"|" "$entry_template" >"$work/share/applications/$app_id.desktop"
cp "$icon_svg" "$work/share/icons/hicolor/scalable/apps/$app_id.svg"
rsvg-convert -w 128 -h 128 "$icon_svg" -o "$work/icon.png" || fail "rsvg-convert cannot draw $icon_svg"
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET WAYLAND_DEBUG QT_QPA_PLATFORM QT_SCALE_FACTOR XAUTHORITY \
    XDG_CURRENT_DESKTOP XDG_SESSION_TYPE XDG_SESSION_DESKTOP KDE_FULL_SESSION KDE_SESSION_VERSION \
    DESKTOP_SESSION GSETTINGS_BACKEND DBUS_SESSION_BUS_ADDRESS

wait_for() {
    local what=$1 _
    shift
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    fail "gave up waiting for $what"
}

# A session of its own for each desktop: home, runtime directory, Xvfb and D-Bus.
start_session() {
    session=$work/$1
    mkdir -p "$session/home" "$session/config"
    mkdir -m 0700 "$session/runtime"
    export HOME=$session/home XDG_CONFIG_HOME=$session/config XDG_RUNTIME_DIR=$session/runtime
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$session/displayfd" \
        >"$session/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for "Xvfb" test -s "$session/displayfd"
    outer=:$(cat "$session/displayfd")
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$session/bus" >"$session/dbus.log" 2>&1 &
    pids+=($!)
    wait_for "D-Bus" test -s "$session/bus"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$session/bus")
    socket=bookorder-$$-$1
}

keep_shots() {
    [ -n "${BOOKORDER_SHOT_DIR:-}" ] || return 0
    mkdir -p "$BOOKORDER_SHOT_DIR"
    cp "$session/screen.png" "$BOOKORDER_SHOT_DIR/$(basename "$session").png" 2>/dev/null || true
    cp "$session/title.png" "$BOOKORDER_SHOT_DIR/$(basename "$session")-title.png" 2>/dev/null || true
}

# Waits for the compositor's Wayland socket; says what it logged where it never comes.
await_compositor() {
    local _
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0
        kill -0 "${pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    fail "$1 did not start; the end of its log: $(tail -n 20 "$2")"
}

# Screenshots the Xvfb screen, where the compositor draws, until boardshot finds the board in it
# pixel for pixel, as drawn off screen at the session's scale: sharp. Leaves its place in $board_x
# and $board_y.
await_board() {
    local _ found status
    for _ in $(seq 60); do
        if import -display "$outer" -window root "$session/screen.png" 2>/dev/null; then
            status=0
            found=$(QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$scale "$boardshot" "$session/screen.png") ||
                status=$?
            if [ $status -eq 0 ]; then
                read -r board_x board_y < <(sed -nE 's/^board at ([0-9]+),([0-9]+):.*/\1 \2/p' <<<"$found")
                return 0
            fi
            [ $status -eq 1 ] || fail "boardshot failed: $found"
        fi
        sleep 0.2
    done
    keep_shots
    fail "$desktop: the board never showed as drawn off screen at scale $scale: $found"
}

# Starts the game as the session would, with the Wayland protocol it speaks written down.
start_game() {
    env "$@" WAYLAND_DEBUG=client "$game" >"$session/game.out" 2>"$session/game.err" &
    game_pid=$!
    pids+=($game_pid)
}

protocol() {
    grep -E "$1" "$session/game.err" | sed -E 's/^\[ *[0-9]+\.[0-9]+\] +(\{[^}]*\} +)?//' || true
}

# Reads the frame from the screenshot and judges it; "$1" is "judged" where the desktop leaves
# the boxes and the title to the program, "kwin" where KWin alone decides them; "$2", on KWin,
# what its window-menu box must show: "game" its icon, "machine" whatever the machine gives.
judge_frame() {
    local judged=$1 window_icon=${2:-} frame title boxes line shape close=0 minimize=0 maximize=0 icons=0 other=()
    local title_x menu_box=
    frame=$("$frameshot" "$session/screen.png" "$board_x" "$board_y" $((160 * scale)) "$session/title.png" \
        "$work/icon.png") || fail "$desktop: no frame around the board: $frame"
    read -r _ frame_x frame_y frame_w frame_h bar_h < <(grep '^frame ' <<<"$frame")
    keep_shots
    title=$(tesseract "$session/title.png" - --psm 7 2>/dev/null | tr -s ' \n' ' ' | sed -E 's/^ +| +$//g')
    boxes=()
    read -r _ title_x _ < <(grep '^title ' <<<"$frame")
    # KWin's window menu, at the left of the title, shows the window's icon, whatever it is.
    if [ "$judged" = kwin ]; then
        read -r _ box_x box_rest < <(grep '^box ' <<<"$frame" | head -n 1)
        if [ -n "${box_x:-}" ] && [ "$box_x" -lt "${title_x:-0}" ]; then
            menu_box="$box_x $box_rest"
            frame=$(grep -vF "box $menu_box" <<<"$frame")
            boxes+=("menu:${menu_box##* }")
        fi
    fi
    while read -r line; do
        shape=${line##* }
        boxes+=("$shape")
        case $shape in
        close) close=$((close + 1)) ;;
        bar | chevron) minimize=$((minimize + 1)) ;;
        square | caret) maximize=$((maximize + 1)) ;;
        icon) icons=$((icons + 1)) ;;
        *) other+=("${line#box }") ;;
        esac
    done < <(grep '^box ' <<<"$frame")
    echo "$desktop: frame ${frame_w}x${frame_h} at $frame_x,$frame_y, title bar $bar_h px high; board at $board_x,$board_y"
    echo "$desktop: title as shown: \"$title\"; boxes, left to right: ${boxes[*]:-none}"

    local centre_x=$((frame_x + frame_w / 2 - width / 2)) centre_y=$((frame_y + frame_h / 2 - height / 2))
    echo "$desktop: the window's centre is ${centre_x},${centre_y} px from the screen's"
    # Every fault at once, so that one run tells the whole frame.
    local faults=()
    [ ${#other[@]} -eq 0 ] || faults+=("a box of a shape not known, at ${other[*]}")
    [ $icons -eq 0 ] || faults+=("expected the game's icon only in KWin's window-menu box, saw it $icons times elsewhere")
    case $window_icon in
    game)
        [ "${menu_box##* }" = icon ] ||
            faults+=("expected the game's icon in KWin's window-menu box, left of the title, saw: ${menu_box:-no box there}")
        ;;
    machine) echo "$desktop: window-menu box: ${menu_box:-none} (the machine's: not judged)" ;;
    esac
    [ $close -eq 1 ] || faults+=("expected one close box, saw $close")
    [ $maximize -eq 0 ] || faults+=("expected no maximize box, saw $maximize")
    [ ${centre_x#-} -le $centre_slack ] && [ ${centre_y#-} -le $centre_slack ] ||
        faults+=("expected the window centred on the ${width}x${height} screen, within $centre_slack px; its centre is off by $centre_x,$centre_y")
    if [ "$judged" = kwin ]; then
        # Breeze elides the middle of a title it has no room for: the ends must be the game's.
        [[ $title == Bo*er ]] || faults+=("expected KWin's elided \"Bo…er\", saw \"$title\"")
        echo "$desktop: minimize boxes: $minimize (KWin's own: not judged)"
    else
        [ "$title" = "Book Order" ] || faults+=("expected the title \"Book Order\", saw \"$title\"")
        [ $minimize -eq 0 ] || faults+=("expected no minimize box, saw $minimize")
    fi
    [ ${#faults[@]} -eq 0 ] || fail "$(printf "$desktop: %s\n" "${faults[@]}")"
}

# The fixed size as the window tells the compositor: through XWayland its size hints and the
# actions the compositor then allows, natively the protocol's minimum and maximum size, which
# count a frame that Qt draws itself (Qt 6.8's on GNOME) with the board.
judge_size() {
    local toplevel='xdg_toplevel[@#][0-9]+' min max window actions hints
    if [ -n "$(protocol "$toplevel\\.set_title\\(")" ]; then
        min=$(protocol "$toplevel\\.set_min_size\\(" | tail -n 1 | sed -E 's/.*\((.*)\)/\1/')
        max=$(protocol "$toplevel\\.set_max_size\\(" | tail -n 1 | sed -E 's/.*\((.*)\)/\1/')
        echo "$desktop: native Wayland; min size ($min), max size ($max)"
        local min_w=${min%%,*} min_h=${min##* }
        [ -n "$min" ] && [ "$min" = "$max" ] && [ "$min_w" -ge 160 ] && [ "$min_h" -ge 160 ] ||
            fail "$desktop: expected one fixed size of at least 160 by 160, saw min ($min), max ($max)"
        path=wayland
        return
    fi
    [ -n "${inner:-}" ] || fail "$desktop: the game spoke no Wayland and there is no XWayland"
    window=$(DISPLAY=$inner xdotool search --name '^Book Order$' | head -n 1)
    [ -n "$window" ] || fail "$desktop: the game spoke no Wayland and has no window on XWayland"
    actions=$(DISPLAY=$inner xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | sed -E 's/.*= //; s/_NET_WM_ACTION_//g')
    hints=$(DISPLAY=$inner xprop -id "$window" WM_NORMAL_HINTS)
    echo "$desktop: through XWayland; $(basename "$compositor") allows: $actions"
    # In the X server's pixels.
    local side=$((160 * scale))
    grep -q "program specified minimum size: $side by $side" <<<"$hints" &&
        grep -q "program specified maximum size: $side by $side" <<<"$hints" ||
        fail "$desktop: expected size hints fixing $side by $side, saw: $(tr -s '\n\t' '  ' <<<"$hints")"
    grep -qw CLOSE <<<"$actions" || fail "$desktop: expected the compositor to allow closing, saw: $actions"
    ! grep -qwE 'MINIMIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE' <<<"$actions" ||
        fail "$desktop: expected no minimize, maximize or resize allowed, saw: $actions"
    path=xwayland
}

finish_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    local printed
    printed=$(cat "$session/game.out"; grep -Ev '^\[ *[0-9]+\.[0-9]+\] ' "$session/game.err" || true)
    [ -z "$printed" ] || fail "$desktop: the game printed: $printed"
}

qt=$(dpkg-query -W -f '${Version}' libqt6gui6 2>/dev/null | sed -E 's/[-+].*//' || true)

# GNOME at scale "$1": mutter with its own XWayland, GNOME's settings (the defaults of its schemas,
# through dconf, and its font, Cantarell, which Qt 6.8 titles its frame in), and what a GNOME
# session puts in the environment and on the X root: the Xft.dpi that gsd-xsettings sets for X
# programs, 96 times the scale.
run_gnome() {
    scale=$1
    start_session gnome-$scale
    compositor=$(command -v mutter)
    desktop="GNOME ($(mutter --version | head -n 1), Qt $qt, scale $scale)"
    # As gnome-session does, before any service starts: the desktop portal, started over D-Bus
    # when Qt 6.8 asks it for GNOME's button layout, reads the desktop from it and shows its
    # settings on the Wayland display.
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.UpdateActivationEnvironment \
        dict:string:string:XDG_CURRENT_DESKTOP,GNOME,XDG_SESSION_TYPE,wayland,WAYLAND_DISPLAY,"$socket" >/dev/null
    XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland XDG_SESSION_DESKTOP=gnome \
        MUTTER_DEBUG_DUMMY_MODE_SPECS=${width}x${height} MUTTER_DEBUG_DUMMY_MONITOR_SCALES=$scale DISPLAY=$outer \
        mutter --nested --wayland --wayland-display="$socket" >"$session/mutter.log" 2>&1 &
    pids+=($!)
    await_compositor mutter "$session/mutter.log"
    inner=
    for _ in $(seq 100); do
        inner=$(sed -nE 's/.*Using public X11 display (:[0-9]+).*/\1/p' "$session/mutter.log" | head -n 1)
        [ -n "$inner" ] && break
        sleep 0.1
    done
    [ -n "$inner" ] || fail "mutter started no XWayland: $(cat "$session/mutter.log")"
    export XAUTHORITY
    XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
    wait_for "mutter's XWayland" env DISPLAY="$inner" xprop -root -f RESOURCE_MANAGER 8s \
        -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%d' $((96 * scale)))"
    start_game XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland XDG_SESSION_DESKTOP=gnome \
        DESKTOP_SESSION=gnome WAYLAND_DISPLAY="$socket" DISPLAY="$inner"
    await_board
    judge_frame judged
    judge_size
    finish_game
    echo "$desktop: passed, through $path"
    if [ "$scale" = 1 ] && [ "$path" = xwayland ]; then
        # An X display that does not answer: the game takes Wayland after all, and says nothing.
        local silent
        silent=$(unserved_x_display 900)
        start_game XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland XDG_SESSION_DESKTOP=gnome \
            DESKTOP_SESSION=gnome WAYLAND_DISPLAY="$socket" DISPLAY=":$silent"
        await_board
        [ -n "$(protocol 'xdg_toplevel[@#][0-9]+\.set_title\(')" ] ||
            fail "$desktop: with DISPLAY=:$silent silent, the game did not take Wayland"
        finish_game
        echo "$desktop: with DISPLAY=:$silent silent, the game took Wayland and printed nothing"
    fi
    unset XAUTHORITY
}
run_gnome 1
# What XWayland costs at 200 %: the board must still be drawn at twice the pixels, sharp. (Natively
# that is Qt's own scaling, which the scaling test covers; mutter 48's nested output is drawn at
# its logical size, where a screenshot cannot tell.)
if [ "$path" = xwayland ]; then
    run_gnome 2
fi

# KDE Plasma: KWin with Plasma's default frame, Breeze, as its kwinrc has it, "$1" being what
# its window-menu box shows (see judge_frame): with "game", KWin finds the game's desktop entry and
# icon where a package puts them, in a data folder of its own ahead of the machine's. KWin's binary
# carries a file capability that a container may refuse to execute; a plain copy of KWin 5's runs
# (KWin 6 finds its own platform plugin only as installed).
run_kde() {
    local window_icon=$1 data_dirs=${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
    start_session "kde-$window_icon"
    [ "$window_icon" != game ] || data_dirs=$work/share:$data_dirs
    scale=1
    compositor=$kwin
    desktop="KDE Plasma ($kwin_version, Breeze, Qt $qt, the $window_icon's icon)"
    cat >"$XDG_CONFIG_HOME/kwinrc" <<'INI'
[org.kde.kdecoration2]
library=org.kde.breeze
theme=Breeze
INI
    # KWin itself is started without Plasma's session variables: KWin 6 dies where KDE_FULL_SESSION tells it
    # that Plasma's session manager is there, and it is not.
    XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland XDG_DATA_DIRS=$data_dirs \
        "$compositor" --x11-display "$outer" --socket "$socket" --width $width --height $height >"$session/kwin.log" 2>&1 &
    pids+=($!)
    await_compositor KWin "$session/kwin.log"
    inner=
    start_game XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland XDG_SESSION_DESKTOP=KDE KDE_FULL_SESSION=true \
        KDE_SESSION_VERSION=$plasma DESKTOP_SESSION=plasmawayland WAYLAND_DISPLAY="$socket" XDG_DATA_DIRS="$data_dirs"
    await_board
    judge_frame kwin "$window_icon"
    judge_size
    finish_game
    echo "$desktop: passed, through $path"
}
kwin=$(command -v kwin_wayland)
if ! "$kwin" --version >/dev/null 2>&1; then
    cp "$kwin" "$work/kwin_wayland"
    kwin=$work/kwin_wayland
fi
kwin_version=$("$kwin" --version 2>/dev/null | head -n 1)
plasma=${kwin_version#kwin }
plasma=${plasma%%.*}
run_kde game
run_kde machine
