#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree "$1" for one user, as `cmake --install build --prefix ~/.local` does,
# validates the desktop entry that lands there and starts the game from it with gio, as a desktop
# menu would. Usage: check_install.sh BUILD [EMULATOR...]  (EMULATOR: what runs a binary built for
# another machine, such as qemu-aarch64; the entry gio launches then starts the binary through it)
set -euo pipefail
build=$(cd "$1" && pwd)
emulator=("${@:2}")
work=$(mktemp -d)
game=
trap '[ -n "$game" ] && kill $game 2>/dev/null; rm -rf "$work"' EXIT

# A home with a space in it: the entry must still name the binary correctly.
prefix="$work/home of a player/.local"
cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/io.github.bookorder.BookOrder.desktop"
[ -f "$entry" ] || { echo "no desktop entry installed at $entry" >&2; exit 1; }
desktop-file-validate "$entry"
# Each language of po/ in the entry and the metainfo, as msgfmt writes them; the name stays.
metainfo="$prefix/share/metainfo/io.github.bookorder.BookOrder.metainfo.xml"
for po in "$(dirname "${BASH_SOURCE[0]}")"/../../po/*.po; do
    language=$(basename "$po" .po)
    grep -q "^Comment\[$language\]=" "$entry" && grep -q "^Keywords\[$language\]=" "$entry" ||
        { echo "the installed desktop entry has no Comment[$language] or Keywords[$language]" >&2; exit 1; }
    # Debian 12's msgfmt writes the po file's name (pt_BR); Debian 13's a BCP 47 tag (pt-BR,
    # zh-Hans-CN), script and all.
    tags=$language
    if [[ $language == *_* ]]; then
        primary=${language%%_*} region=${language#*_}
        tags="$tags|$primary-$region|$primary-[A-Z][a-z]{3}-$region"
    fi
    grep -Eq "<summary xml:lang=\"($tags)\">" "$metainfo" ||
        { echo "the installed metainfo has no summary in $language" >&2; exit 1; }
done
! grep -q '^Name\[' "$entry" || { echo "the desktop entry translates the game's name" >&2; exit 1; }
! grep -q '<name xml:lang=' "$metainfo" || { echo "the metainfo translates the game's name" >&2; exit 1; }
[ -x "$prefix/games/bookorder" ] || { echo "the binary is not at $prefix/games/bookorder" >&2; exit 1; }
# The process to find once launched: the binary, or the emulator running it. No desktop can start a
# binary of another machine without an emulator registered with the kernel, which a test may not
# assume: a copy of the entry, the emulator put in front of its command, is launched instead.
# gio starts the emulator by its full path where it finds it on PATH (GLib 2.84 does, 2.74 does not).
process="$prefix/games/bookorder"
if [ ${#emulator[@]} -gt 0 ]; then
    process="([^ ]*/)?${emulator[*]} $process"
    launched="$work/$(basename "$entry")"
    sed "s|^Exec=|Exec=${emulator[*]} |" "$entry" >"$launched"
    entry=$launched
fi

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
    game=$(pgrep -f -x "$process" || true)
    [ -n "$game" ] && break
    sleep 0.1
done
[ -n "$game" ] || { echo "launching $entry started no $process" >&2; grep Exec "$entry" >&2; exit 1; }
echo "launched from $entry: $(grep '^Exec=' "$entry")"
