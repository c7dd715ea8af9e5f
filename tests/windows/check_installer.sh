#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows release as a player gets it: the portable zip holds the release folder; the
# installer, run silently under Wine, puts the game, its Start menu entry and its uninstall entry
# in place; the installed game, under Wine on a virtual X server with Qt's windows platform,
# opens its 160x160 window centred, with its icon, drawn as the Linux build draws it, and two
# clicks score 20; the silent uninstall leaves nothing behind. Then the portable copy: a zoom key
# doubles the window, its step is kept in the registry and the next start opens at it.
# Usage: tests/windows/check_installer.sh GAME_BUILD LINUX_GAME WORK_DIR, with DISPLAY naming an X
# server. GAME_BUILD is the Windows build tree, LINUX_GAME the Linux bookorder binary to compare
# with; the check makes a new Wine prefix, a Windows machine with nothing installed, in WORK_DIR.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 GAME_BUILD LINUX_GAME WORK_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
linux_game=$2
work=$(realpath -m "$3")
stage="$build/windows/stage/Book Order"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
release_dir=$(sed -n 's/^BOOKORDER_RELEASE_DIR:PATH=//p' "$build/CMakeCache.txt")
installer=$release_dir/BookOrder-$version-setup.exe
portable=$release_dir/BookOrder-$version-portable.zip

failures=0
pass() { printf 'installer check: ok: %s\n' "$*"; }
fault() {
    printf 'installer check: FAILED: %s\n' "$*" >&2
    failures=$((failures + 1))
}
give_up() {
    printf 'installer check: FAILED: %s\n' "$*" >&2
    exit 1
}
[ -f "$installer" ] && [ -f "$portable" ] || give_up "$installer or $portable is missing: build the target windows_release first"

rm -rf "$work"
mkdir -p "$work/shots" "$work/home"
# Wine turns Start menu entries into Linux desktop entries under HOME: a private one keeps them out
# of the real home, and lets the check read the entry the installer made.
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Both games as a player starts them: none of a developer's Qt settings (a platform, a scale).
while IFS= read -r variable; do
    unset "$variable"
done < <(compgen -e | grep -E '^(WINE)?QT_' || true)
unset WINEPATH
wine_log=$work/wine.log

[ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 || give_up "no X server to open the windows on: run this with DISPLAY set, as scripts/windows.sh does"
# Started on this display, Wine takes the screen's size from it.
export WINEPREFIX=$work/prefix
trap 'wineserver -k 2>/dev/null || true' EXIT
wine wineboot >>"$wine_log" 2>&1 </dev/null || give_up "Wine would not start in $WINEPREFIX: see $wine_log"
wineserver -w

# --- The release folder, as the zip and the installer carry it.
(cd "$stage" && find . -type f | sed 's|^\./||' | sort) >"$work/release-files"
mkdir "$work/portable"
(cd "$work/portable" && cmake -E tar xf "$portable")
(cd "$work/portable/Book Order" && find . -type f | sed 's|^\./||' | sort) >"$work/zip-files"
if diff -u "$work/release-files" "$work/zip-files" >"$work/zip.diff"; then
    pass "the zip holds the $(wc -l <"$work/release-files") files of the release folder"
else
    fault "the zip differs from the release folder (- folder, + zip):"; cat "$work/zip.diff" >&2
fi

objdump=x86_64-w64-mingw32-objdump
headers=$("$objdump" -p "$stage/bookorder.exe")
if grep -q 'Subsystem.*(Windows GUI)' <<<"$headers"; then
    pass "bookorder.exe is a Windows GUI program: no console window"
else
    fault "bookorder.exe is not built for the Windows GUI subsystem"
fi
resources=$(wrestool -l "$stage/bookorder.exe")
if grep -q "name='IDI_ICON1'.*group_icon" <<<"$resources"; then
    pass "bookorder.exe carries its icon as IDI_ICON1"
else
    fault "bookorder.exe has no IDI_ICON1 icon: $resources"
fi
version_text=$(wrestool -x --raw --type=16 "$stage/bookorder.exe" | tr -d '\0')
if grep -q "FileVersion$version" <<<"$version_text" && grep -q "ProductNameBook Order" <<<"$version_text"; then
    pass "bookorder.exe's version information says Book Order $version"
else
    fault "bookorder.exe's version information does not say Book Order $version"
fi

# Every DLL a shipped file imports is shipped or part of Windows, and every shipped DLL but the
# platform plugin, which Qt loads by name, is imported by something.
system32="$WINEPREFIX/drive_c/windows/system32"
imports=$work/imports
: >"$imports"
while IFS= read -r file; do
    case $file in *.exe | *.dll) ;; *) continue ;; esac
    "$objdump" -p "$stage/$file" | awk '/DLL Name:/ { print $3 }' | while IFS= read -r dll; do
        printf '%s %s\n' "$file" "$dll" >>"$imports"
    done
done <"$work/release-files"
while read -r file dll; do
    if [ -f "$stage/$dll" ]; then
        continue
    fi
    if ! find "$system32" -maxdepth 1 -iname "$dll" | grep -q .; then
        case $dll in
        api-ms-win-*) ;; # API sets: Windows resolves them to its own DLLs.
        *) fault "$file needs $dll, which is neither shipped nor part of Windows" ;;
        esac
    fi
done <"$imports"
for dll in $(grep -i '\.dll$' "$work/release-files" | grep -v '^platforms/'); do
    awk '{ print $2 }' "$imports" | grep -qix "$dll" || fault "$dll is shipped but nothing uses it"
done
pass "the DLLs shipped are the ones the game and Qt's windows platform load: $(grep -ic '\.dll$' "$work/release-files")"


# Waits for a window titled "Book Order" and prints its id.
find_window() {
    local window
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --name '^Book Order$' 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.1
    done
    return 1
}
# The middle of the part of board button $1 that no neighbour covers.
button_point() { echo $((8 + 24 * (($1 - 1) % 6) + 12)) $((8 + 12 * (($1 - 1) / 6) + 6)); }
shoot() { sleep 0.7; xwd -silent -id "$1" | convert xwd:- "$work/shots/$2.png"; }
click_button() {
    # shellcheck disable=SC2046
    # Without a window manager xdotool complains of the focus; what it did is checked, not said.
    xdotool mousemove --window "$1" $(button_point "$2") click 1 2>>"$work/xdotool.log"
}

# The Linux rendering: the start, after Genesis, after Exodus (steps 1 and 2: buttons 30 and 26).
mkdir -p -m 0700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$linux_game" >"$work/linux-game.log" 2>&1 &
linux_pid=$!
window=$(find_window) || give_up "the Linux game's window did not appear: $(cat "$work/linux-game.log")"
shoot "$window" linux-start
click_button "$window" 30
shoot "$window" linux-step1
click_button "$window" 26
shoot "$window" linux-step2
kill "$linux_pid"
wait "$linux_pid" 2>/dev/null || true

# --- The silent install.
# What an installer may touch in the registry: the uninstall entries (Apps and Features) and the
# programs' paths, whole, and which vendors' keys there are, per machine and per user. Not the
# rest, where Wine writes what it finds of the host as it goes: the host's fonts, for one, which
# it adds to its font list when a program first asks for fonts.
registry_keys=('HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
    'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths')
vendor_keys=('HKLM\Software' 'HKLM\Software\Wow6432Node' 'HKCU\Software')
snapshot() {
    # Windows' own folder and the temporary one aside: an NSIS uninstaller removes the program's
    # folder from a copy of itself that it leaves in the temporary folder.
    (cd "$WINEPREFIX/drive_c" && find . \( -path ./windows -o -path './users/*/Temp' -o -path './users/*/AppData/Local/Temp' \) -prune -o -print | sort) >"$work/$1-files"
    local key index=0
    : >"$work/$1-registry.txt"
    for key in "${registry_keys[@]}"; do
        index=$((index + 1))
        # A key that is not there exports nothing, and says so in the log.
        rm -f "$work/$1-key$index.reg"
        wine reg export "$key" "Z:${work//\//\\}\\$1-key$index.reg" >>"$wine_log" 2>&1 || true
        echo "[$key, whole]" >>"$work/$1-registry.txt"
        # reg writes UTF-16 with a byte order mark; compare it as text.
        [ ! -f "$work/$1-key$index.reg" ] || iconv -f UTF-16LE -t UTF-8 "$work/$1-key$index.reg" |
            tr -d '\r' | sed '1{/Windows Registry Editor/d}' >>"$work/$1-registry.txt"
    done
    for key in "${vendor_keys[@]}"; do
        { echo "[$key, its keys]"; wine reg query "$key" 2>>"$wine_log" | tr -d '\r' | grep -i '^HKEY_' | sort -f || true; } \
            >>"$work/$1-registry.txt"
    done
}
snapshot before
wine "$installer" /S >>"$wine_log" 2>&1 || give_up "the silent install failed: see $wine_log"
wineserver -w
program_files="$WINEPREFIX/drive_c/Program Files/Book Order"
[ -d "$program_files" ] || give_up "the installer put nothing in C:\\Program Files\\Book Order"
(cd "$program_files" && find . -type f | sed 's|^\./||' | sort) >"$work/installed-files"
if diff -u <(cat "$work/release-files" <(echo uninstall.exe) | sort) "$work/installed-files" >"$work/installed.diff"; then
    pass "the installer put the release folder and uninstall.exe in C:\\Program Files\\Book Order"
else
    fault "the installed files differ from the release folder (- expected, + installed):"
    cat "$work/installed.diff" >&2
fi
if cmp -s "$stage/bookorder.exe" "$program_files/bookorder.exe"; then
    pass "the installed bookorder.exe is the one built"
else
    fault "the installed bookorder.exe differs from the one built"
fi
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Book Order.lnk"
[ -f "$start_menu" ] && pass "the Start menu entry is there for all users" || fault "no Start menu entry at $start_menu"
# Wine turned the entry into a desktop entry with the icon it found through the shortcut.
menu_entry="$XDG_DATA_HOME/applications/wine/Programs/Book Order.desktop"
for _ in $(seq 100); do [ -f "$menu_entry" ] && break; sleep 0.1; done
menu_icon=$(sed -n 's/^Icon=//p' "$menu_entry" 2>/dev/null || true)
shortcut_icon=$(find "$XDG_DATA_HOME/icons" -path "*48x48*" -name "$menu_icon.png" 2>/dev/null | head -n 1 || true)
if [ -n "$shortcut_icon" ] && [ "$(compare -metric AE "$shortcut_icon" "$build/windows/icon-48.png" null: 2>&1)" = 0 ]; then
    pass "the Start menu entry shows the game's icon"
else
    fault "the Start menu entry's icon is not the game's (entry $menu_entry, icon ${shortcut_icon:-none})"
fi
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\BookOrder'
if wine reg query "$uninstall_key" /v DisplayVersion 2>>"$wine_log" | tr -d '\r' | grep -q "REG_SZ *$version$"; then
    pass "Apps and Features lists Book Order $version"
else
    fault "no uninstall entry for Book Order $version under $uninstall_key"
fi
# What the uninstall is judged by sees the install: its uninstall entry, and nothing else.
snapshot installed
diff "$work/before-registry.txt" "$work/installed-registry.txt" | grep '^>' >"$work/installed-registry.diff" || true
if grep -qixF "> [${uninstall_key/HKLM/HKEY_LOCAL_MACHINE}]" "$work/installed-registry.diff" &&
    ! grep -qiv -e '^> \[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\BookOrder\]$' \
        -e '^> "[A-Za-z]*"=' -e '^> $' "$work/installed-registry.diff"; then
    pass "the registry's snapshot sees the install: the uninstall entry, $(grep -c '^> "' "$work/installed-registry.diff") values, and nothing else"
else
    fault "the install changed the registry other than by its uninstall entry:"; cat "$work/installed-registry.diff" >&2
fi

# --- The installed game, started from its folder with nothing else on the DLL search path.
# Qt's messages on the terminal, where any would fail the check.
(cd "$program_files" && WINEQT_FORCE_STDERR_LOGGING=1 exec wine 'C:\Program Files\Book Order\bookorder.exe' >"$work/windows-game.log" 2>&1) &
windows_game=$!
window=$(find_window) || give_up "the installed game's window did not appear: $(cat "$work/windows-game.log")"
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ { split($2, size, "x"); print size[1], size[2] }')
if [ "$WIDTH" = 160 ] && [ "$HEIGHT" = 160 ]; then
    pass "the window is 160x160"
else
    fault "the window is ${WIDTH}x${HEIGHT}, not 160x160"
fi
# Centred: the frame's top left where a centred 160x160 would have it; the client lies below the
# title bar, which Wine leaves to a window manager.
centre_x=$(((screen_width - 160) / 2)) centre_y=$(((screen_height - 160) / 2))
if [ "$X" = "$centre_x" ] && [ "$Y" -ge "$centre_y" ] && [ "$Y" -le $((centre_y + 40)) ]; then
    pass "the window opens centred on the ${screen_width}x${screen_height} screen (client at $X,$Y)"
else
    fault "the window opens at $X,$Y, not centred on the ${screen_width}x${screen_height} screen"
fi
# Wine gives the X window its icon a moment after mapping it, later on a busy machine: waited for
# as the window is.
has_icon() { xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q '_NET_WM_ICON(CARDINAL) = '; }
for _ in $(seq 150); do has_icon && break; sleep 0.1; done
if has_icon; then
    pass "the window has the game's icon for its title bar and the taskbar"
else
    fault "the window has no icon"
fi

shoot "$window" windows-start
click_button "$window" 30
shoot "$window" windows-step1
click_button "$window" 26
shoot "$window" windows-step2
# Wine 10 closes the window on the key's press, and xdotool then finds it gone for the release:
# whether it closed is checked next.
xdotool key --window "$window" alt+F4 2>>"$work/xdotool.log" || true
for _ in $(seq 50); do xdotool search --name '^Book Order$' >/dev/null 2>&1 || break; sleep 0.1; done
if xdotool search --name '^Book Order$' >/dev/null 2>&1; then
    fault "the game did not close on Alt+F4"
    wineserver -k
fi
wait "$windows_game" || true
# Wine lacks two calls Qt 6.4 makes to scale with the screen's resolution, and the monitor's
# device interface, which Qt 6.8 opens to describe the screen; Qt says so. Anything else printed
# is a fault.
grep -v -e 'SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) failed' \
    -e '^EnableNonClientDpiScaling() failed' \
    -e '^qt\.qpa\.screen: "Unable to open monitor interface to ' \
    "$work/windows-game.log" >"$work/windows-game-messages" || true
if [ -s "$work/windows-game-messages" ]; then
    fault "the game printed on the terminal:"; cat "$work/windows-game-messages" >&2
fi

# --- The screenshots against the Linux rendering.
# Same geometry: with every control's inside masked, where the captions are drawn, the pixels
# are the same: the background, the borders, and the fills at the inside's top-left pixel.
mask=()
for button in $(seq 66); do
    x=$((8 + 24 * ((button - 1) % 6))) y=$((8 + 12 * ((button - 1) / 6)))
    mask+=(-draw "rectangle $((x + 1)),$((y + 2)) $((x + 23)),$((y + 11))" -draw "rectangle $((x + 2)),$((y + 1)) $((x + 23)),$((y + 11))")
done
mask+=(-draw "rectangle 1,145 31,156" -draw "rectangle 73,145 103,156" -draw "rectangle 40,144 57,160"
    -draw "rectangle 112,144 160,160")
compare_metric() { compare -metric "$1" "${@:4}" "$2" "$3" null: 2>&1 | sed 's/ .*//' || true; }
for state in start step1 step2; do
    for side in linux windows; do
        convert "$work/shots/$side-$state.png" -fill magenta "${mask[@]}" "$work/shots/$side-$state-frame.png"
    done
    geometry=$(compare_metric AE "$work/shots/linux-$state-frame.png" "$work/shots/windows-$state-frame.png")
    unmasked=$(compare_metric AE "$work/shots/linux-$state.png" "$work/shots/windows-$state.png")
    rough=$(compare_metric AE "$work/shots/linux-$state.png" "$work/shots/windows-$state.png" -fuzz 25%)
    rmse=$(compare -metric RMSE "$work/shots/linux-$state.png" "$work/shots/windows-$state.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
    printf 'installer check: screenshot %-5s: %s of 25600 pixels differ, %s by more than 25 %%, RMSE %s; outside the captions %s differ\n' \
        "$state" "$unmasked" "$rough" "$rmse" "$geometry"
    [ "$geometry" = 0 ] || fault "the $state screenshot's geometry or colours differ from Linux's in $geometry pixels outside the captions"
done

# Same texts: each caption that the two clicks change is nearer to Linux's drawing of it in the
# same state than to Linux's in the other states: "Gen" and "Ex" in slots 1 and 2, the books they
# displaced in buttons 30 and 26, and "Score: 20". DirectWrite may set a caption a pixel off
# FreeType's place, so the Windows crop has a pixel's margin and the best place in it counts.
caption_areas=("slot1 23 11 9 9" "slot2 23 11 33 9" "button26 23 11 33 57" "button30 23 11 129 57" "score 24 16 136 144")
for entry in "${caption_areas[@]}"; do
    read -r name width height left top <<<"$entry"
    for state in start step1 step2; do
        convert "$work/shots/linux-$state.png" -crop "${width}x${height}+${left}+${top}" +repage "$work/shots/linux-$state-$name.png"
        convert "$work/shots/windows-$state.png" -crop "$((width + 2))x$((height + 2))+$((left - 1))+$((top - 1))" +repage \
            "$work/shots/windows-$state-$name.png"
    done
    for state in start step1 step2; do
        nearest= nearest_distance= distances=
        for reference in start step1 step2; do
            distance=$(compare -metric RMSE -subimage-search -dissimilarity-threshold 1 \
                "$work/shots/windows-$state-$name.png" "$work/shots/linux-$reference-$name.png" null: 2>&1 |
                head -n 1 | sed 's/ .*//' || true)
            distances+=" $reference $distance"
            if [ -z "$nearest" ] || awk -v a="$distance" -v b="$nearest_distance" 'BEGIN { exit !(a < b) }'; then
                nearest=$reference nearest_distance=$distance
            fi
        done
        # Captions that do not change between two states look alike in both: either is right.
        same=$(compare_metric AE "$work/shots/linux-$state-$name.png" "$work/shots/linux-$nearest-$name.png")
        [ "$same" = 0 ] || fault "the $name caption after $state looks like Linux's after $nearest"
        if [ "$name" = score ] && [ "$state" = step2 ]; then
            printf 'installer check: the score after two clicks against Linux'"'"'s at start (0), step1 (10) and step2 (20), RMSE of 65535:%s\n' "$distances"
        fi
    done
done
pass "the changed captions read as on Linux after each click: Gen, Ex, the displaced books and Score: 20"

# --- The silent uninstall. The uninstaller copies itself out of the folder and runs from there.
wine "$program_files/uninstall.exe" /S >>"$wine_log" 2>&1 || fault "the silent uninstall failed: see $wine_log"
for _ in $(seq 100); do [ -e "$program_files" ] || break; sleep 0.2; done
wineserver -w
snapshot after
if diff -u "$work/before-files" "$work/after-files" >"$work/left-files.diff"; then
    left_in_temp=$(cd "$WINEPREFIX/drive_c/users" && find ./*/Temp ./*/AppData/Local/Temp -cnewer "$work/before-files" -type f 2>/dev/null | tr '\n' ' ' || true)
    pass "the uninstall left no file behind outside the temporary folder${left_in_temp:+ (there: $left_in_temp)}"
else
    fault "files differ after the uninstall (- before the install, + after the uninstall):"
    cat "$work/left-files.diff" >&2
fi
if diff -u "$work/before-registry.txt" "$work/after-registry.txt" >"$work/left-registry.diff"; then
    pass "the uninstall left nothing behind in the registry: the uninstall entries, the programs' paths and the vendors' keys ($(grep -c . "$work/after-registry.txt") lines) are as before the install"
else
    fault "the registry differs after the uninstall (- before the install, + after the uninstall):"
    cat "$work/left-registry.diff" >&2
fi

# --- The zoom keys, in the portable copy: the registry holds the step a zoom key leaves.
zoom_key='HKCU\Software\bookorder\bookorder'
# The window's size once it is "$1" by "$1", or what it is after a wait.
window_side() {
    for _ in $(seq 50); do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$1" ] && break
        sleep 0.1
    done
    echo "${WIDTH}x${HEIGHT}"
}
start_portable() {
    (cd "$work/portable/Book Order" && exec wine bookorder.exe >>"$work/portable-game.log" 2>&1) &
    portable_game=$!
    window=$(find_window) || give_up "the portable game's window did not appear: $(cat "$work/portable-game.log")"
}
close_portable() {
    xdotool key --window "$window" alt+F4 2>>"$work/xdotool.log" || true
    for _ in $(seq 50); do xdotool search --name '^Book Order$' >/dev/null 2>&1 || break; sleep 0.1; done
    wait "$portable_game" || true
    wineserver -w
}
start_portable
# A click gives the window the keyboard; Ctrl+= is Ctrl+Plus as a US keyboard types it.
click_button "$window" 30
xdotool key --window "$window" ctrl+equal 2>>"$work/xdotool.log"
side=$(window_side 320)
[ "$side" = 320x320 ] && pass "Ctrl+= makes the window 320x320" || fault "after Ctrl+= the window is $side, not 320x320"
close_portable
# A key that is not there is a fault to tell, not a failed command to stop on.
kept=$({ wine reg query "$zoom_key" /v zoom 2>/dev/null || true; } | tr -d '\r' | awk '$1 == "zoom" { print $2, $3 }')
[ "$kept" = "REG_DWORD 0x2" ] && pass "the registry keeps the step: $zoom_key zoom $kept" ||
    fault "after the zoom key the registry's $zoom_key zoom is '$kept', not REG_DWORD 0x2"
start_portable
side=$(window_side 320)
[ "$side" = 320x320 ] && pass "the next start opens at the kept step, 320x320" ||
    fault "the next start opens at $side, not at the kept step's 320x320"
click_button "$window" 30
xdotool key --window "$window" ctrl+0 2>>"$work/xdotool.log"
side=$(window_side 160)
[ "$side" = 160x160 ] && pass "Ctrl+0 brings it back to 160x160" || fault "after Ctrl+0 the window is $side, not 160x160"
close_portable

[ "$failures" -eq 0 ] || give_up "$failures of the checks above failed; the screenshots are in $work/shots"
wineserver -k 2>/dev/null || true
# The prefix is a whole Windows installation, 700 MB: kept only when a check failed.
rm -rf "$WINEPREFIX"
echo "installer check: every check passed; screenshots in $work/shots"
