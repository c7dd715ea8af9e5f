# SPDX-License-Identifier: GPL-3.0-or-later
# What the tests' shell scripts share: failing with a message, a scratch folder with the
# processes started in it stopped at the end, X displays (scripts/xdisplay.sh), the board found in
# a screenshot, and the Wayland protocol a client spoke. Sourced, not run.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/fail.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xdisplay.sh"

# The test's name, which its messages start with, fail's too.
test_name=$(basename "$0" .sh)
fail_as=$test_name

# Fails unless every one of the programs "${@:2}" is there; "$1" says which packages bring them.
need_programs() {
    local packages=$1 program
    shift
    for program in "$@"; do
        command -v "$program" >/dev/null || fail "$program not found: install $packages"
    done
}

# Stops the processes "$@", the last started first, each waited for, and then the children they
# leave behind (a compositor's shell, Xwayland, portals started over D-Bus), which outlive them by
# a moment.
stop_processes() {
    local index pid children=() _
    for ((index = $#; index >= 1; index--)); do
        pid=${!index}
        children+=($(cat /proc/"$pid"/task/*/children 2>/dev/null || true))
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    for pid in "${children[@]}"; do
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
}

# A scratch folder of the test's own in $work, and $pids for the processes it starts: when the
# test ends, they are stopped and the folder removed. "$1", where given, is a command run first,
# with the test's exit status, whatever happened.
make_work_folder() {
    work=$(mktemp -d "${AUTOPKGTEST_TMP:-${TMPDIR:-/tmp}}/$test_name.XXXXXX")
    pids=()
    on_exit=${1:-}
    trap 'status=$?; [ -z "$on_exit" ] || "$on_exit" "$status"; stop_processes "${pids[@]}"; rm -rf "$work"' EXIT
}

# Takes screenshots with the test's own shoot (shoot FILE) into "$3" until the program
# "$boardshot" finds the board in one, drawn as off screen (with the options "${@:4}"): "$1" times
# at the most, "$2" seconds apart. Leaves boardshot's last line in $found; returns 1 where it never
# finds the board, and fails where boardshot itself does.
await_board() {
    local tries=$1 pause=$2 screen=$3 _ status
    shift 3
    for _ in $(seq "$tries"); do
        if shoot "$screen"; then
            status=0
            found=$(QT_QPA_PLATFORM=offscreen "$boardshot" "$screen" "$@") || status=$?
            [ $status -eq 0 ] && return 0
            [ $status -eq 1 ] || fail "boardshot failed: $found"
        fi
        sleep "$pause"
    done
    return 1
}

# The lines of "$1", a client's WAYLAND_DEBUG=client log, that match "$2": its requests and
# events without time stamps or (in newer libwayland) queue names; objects are written
# interface@id, or interface#id in newer libwayland.
protocol() {
    grep -E "$2" "$1" | sed -E 's/^\[ *[0-9]+\.[0-9]+\] +(\{[^}]*\} +)?//' || true
}
