#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's commands on a machine as contributors have it, rather than a bare one: run by hand
# (it needs root, debootstrap and the Debian archive, and takes about a quarter of an hour).
#
# 1. The test command on a brand-new Debian 12 root (../shared/tools/fresh-debian, or the one
#    FRESH_DEBIAN names) that already has a KDE desktop's packages, KWin, its Breeze frame and
#    Breeze's icons, installed with their recommendations, and a desktop session at work: an X
#    server, a Wayland compositor and a D-Bus session bus, named by DISPLAY, WAYLAND_DISPLAY and
#    DBUS_SESSION_BUS_ADDRESS. It runs as a user with sudo, not root, from a clone in the folder
#    "Book Order ü" in that user's home, while another apt holds the package lists for a while.
#    The session must still be at work afterwards, with no window of the tests on it.
# 2. scripts/release.sh from two clones of the same commit on this machine, one in a folder
#    whose path has a space and a non-ASCII letter: both must make the same files, byte for byte.
#    The Windows release is made on the Qt for Windows that scripts/windows.sh built here
#    (build-windows/qt-VERSION), or QT with --windows-qt.
# Usage: tests/machine/machine-check.sh [--windows-qt QT] [--only root|release]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
qt= only=
while [ $# -gt 0 ]; do
    case $1 in
        --windows-qt) qt=$(cd "${2:?--windows-qt needs a folder}" && pwd); shift 2 ;;
        --only) only=${2:?--only needs root or release}; shift 2 ;;
        *) echo "usage: tests/machine/machine-check.sh [--windows-qt QT] [--only root|release]" >&2; exit 2 ;;
    esac
done
fail() {
    printf 'machine check: %s\n' "$*" >&2
    exit 1
}
[ -z "$(git -C "$ROOT" status --porcelain)" ] || fail "the tree has changes that are not committed: both parts check the last commit"

# ---- 1. The test command on a contributor's Debian 12.
# Run inside the root, as root, in fresh-debian's clone of the last commit.
root_check=$(cat <<'ROOT_CHECK'
set -euo pipefail
say() { printf 'machine check: %s\n' "$*"; }
say "a KDE desktop's packages, with their recommendations"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq kwin-wayland kwin-style-breeze breeze-icon-theme \
    weston xvfb dbus >/dev/null
say "installed: $(dpkg-query -W -f '${binary:Package} ' kwin-wayland kwin-style-breeze breeze-icon-theme); $(dpkg-query -W -f '${Status}\n' | grep -c ' installed$') packages in all"

# A user of the machine: fresh-debian's root folder is root's alone, a machine's is everyone's.
chmod 0755 /
useradd --create-home --shell /bin/bash player
echo 'player ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/player
chmod 0440 /etc/sudoers.d/player
folder='/home/player/Book Order ü'
git clone -q /root/src/project "$folder"
chown -R player: "$folder"
runtime=/run/user/$(id -u player)
mkdir -p -m 0700 "$runtime"
chown player: "$runtime"

# The player's desktop session, started before the test command: X, Wayland and D-Bus.
session=$(cat <<'SESSION'
set -eu
cd "$HOME"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>session-display >session-xvfb.log 2>&1 &
echo $! >session-pids
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>session-bus 4>>session-pids
weston --backend=headless-backend.so --socket=wayland-0 --idle-time=0 >session-weston.log 2>&1 &
echo $! >>session-pids
for _ in $(seq 100); do [ -s session-display ] && [ -S "$XDG_RUNTIME_DIR/wayland-0" ] && break; sleep 0.1; done
SESSION
)
as_player() {
    runuser -u player -- env -i HOME=/home/player USER=player LOGNAME=player LANG=C.UTF-8 \
        PATH=/usr/local/bin:/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" "$@"
}
as_player bash -c "$session"
display=:$(head -n 1 /home/player/session-display)
bus=$(head -n 1 /home/player/session-bus)
[ -S "$runtime/wayland-0" ] || { say "the session's weston did not start"; exit 1; }
say "the session: DISPLAY=$display WAYLAND_DISPLAY=wayland-0 DBUS_SESSION_BUS_ADDRESS=$bus"

# Another apt at work: the package lists held, as an update or unattended-upgrades holds them.
perl -e 'use Fcntl; open(my $f, ">", "/var/lib/apt/lists/lock") or die; my $l = pack("s s x4 q q i x4", F_WRLCK, 0, 0, 0, 0);
    fcntl($f, F_SETLK, $l) or die "lock: $!"; sleep 40' &
holder=$!
say "another apt holds /var/lib/apt/lists/lock for 40 s (process $holder)"

say "scripts/test.sh, as player (sudo), in $folder"
status=0
as_player DISPLAY="$display" WAYLAND_DISPLAY=wayland-0 DBUS_SESSION_BUS_ADDRESS="$bus" \
    bash -c 'cd "$1" && scripts/test.sh' bash "$folder" || status=$?
kill "$holder" 2>/dev/null || true
say "scripts/test.sh: status $status"

# The session is still there, untouched.
for pid in $(cat /home/player/session-pids); do
    kill -0 "$pid" 2>/dev/null || { say "the session's process $pid ($(cat /proc/$pid/comm 2>/dev/null)) is gone"; status=1; }
done
windows=$(as_player DISPLAY="$display" xwininfo -root -children 2>/dev/null | grep -c '^ *0x.*"' || true)
[ "$windows" = 0 ] || { say "the session's X server has $windows named windows on it after the tests"; status=1; }
say "the session's X server, weston and D-Bus are still at work, with no window on the X server"
exit $status
ROOT_CHECK
)

if [ "$only" != release ]; then
    fresh=${FRESH_DEBIAN:-$ROOT/../shared/tools/fresh-debian}
    [ -x "$fresh" ] || fail "fresh-debian not found at $fresh: set FRESH_DEBIAN to it"
    echo "machine check: 1. the test command on a fresh Debian 12 root with a KDE desktop's packages and a session"
    (cd "$ROOT" && "$fresh" "$root_check") || fail "the test command failed on the contributor's Debian 12 (above)"
fi

# ---- 2. The release from a folder with a space, the same as from a plain one.
if [ "$only" != root ]; then
    echo "machine check: 2. scripts/release.sh in a folder with a space, and in a plain one"
    if [ -z "$qt" ]; then
        qt=$ROOT/build-windows/qt-$(dpkg-query -W -f='${Version}' qt6-base-dev)
        [ -f "$qt/notices/configure-options.txt" ] ||
            fail "no Qt for Windows in $qt: run scripts/windows.sh --qt-only first, or name one with --windows-qt"
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    for clone in "$work/plain" "$work/a folder/Book Order ü"; do
        git clone -q "$ROOT" "$clone"
        (cd "$clone" && scripts/release.sh --windows-qt "$qt" >"$work/$(basename "$clone").log" 2>&1) || {
            tail -n 30 "$work/$(basename "$clone").log" >&2
            fail "scripts/release.sh failed in $clone (above)"
        }
        echo "machine check: the release made in $clone:"
        sed 's/^/    /' "$clone/dist/SHA256SUMS"
    done
    cmp -s "$work/plain/dist/SHA256SUMS" "$work/a folder/Book Order ü/dist/SHA256SUMS" ||
        fail "the two folders' releases differ"
    echo "machine check: the two releases are the same, byte for byte"
fi
echo "machine check: passed"
