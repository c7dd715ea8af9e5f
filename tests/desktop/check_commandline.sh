#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real binary as a terminal user would: --help, --version, mistakes, Qt's own options,
# and no display or a display that does not answer.
# Usage: check_commandline.sh BINARY VERSION [EMULATOR...]  (EMULATOR: what runs a binary built for
# another machine, such as qemu-aarch64)
set -uo pipefail
version=$2
binary=("${@:3}" "$1")
source "$(dirname "${BASH_SOURCE[0]}")/../support/testlib.sh"
make_work_folder
failures=0

# Runs the binary with "$@" and no display of any kind; sets status, out and err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$work/out" 2>"$work/err"
    status=$?
    out=$(cat "$work/out") err=$(cat "$work/err")
}

# Counts a failed check and says what it saw; the checks after it still run.
fault() {
    printf 'FAIL: %s\n  status %s\n  stdout: %s\n  stderr: %s\n' "$1" "$status" "$out" "$err" >&2
    failures=$((failures + 1))
}

lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }

run "${binary[@]}" --help
{ [ $status = 0 ] && [[ $out == "Usage: bookorder "* ]] && [[ $out == *"Ctrl+R"* ]] && [ -z "$err" ]; } ||
    fault "--help prints its usage and keys on stdout and exits 0, without a display"

run "${binary[@]}" --version
{ [ $status = 0 ] && [ "$(head -n 1 "$work/out")" = "bookorder $version" ] && [ -z "$err" ]; } ||
    fault "--version prints 'bookorder $version' and exits 0"

run "${binary[@]}" --help
[[ $out == *"--zoom=N"* ]] && [[ $out == *"Ctrl+Plus"* ]] && [[ $out == *"--language=CODE"* ]] ||
    fault "--help names --zoom, the zoom keys and --language"

for times in 0 two -2; do
    run "${binary[@]}" --zoom "$times"
    { [ $status = 2 ] && [ -z "$out" ] && [ "$(lines "$err")" = 1 ] && [[ $err == *"--zoom"*"'$times'"*"--help"* ]]; } ||
        fault "--zoom $times: one line on stderr naming the value and pointing to --help, status 2"
done

for code in nl xx-YY ''; do
    run "${binary[@]}" --language "$code"
    { [ $status = 2 ] && [ -z "$out" ] && [ "$(lines "$err")" = 1 ] &&
        [[ $err == *"no language '$code'"*"en, "*"ko"*"--help"* ]]; } ||
        fault "--language '$code': one line on stderr naming it and the languages the game has, status 2"
done

for mistake in --no-such-option -q stray; do
    run "${binary[@]}" "$mistake"
    { [ $status = 2 ] && [ -z "$out" ] && [ "$(lines "$err")" = 1 ] && [[ $err == *"'$mistake'"*"--help"* ]]; } ||
        fault "$mistake: one line on stderr naming it and pointing to --help, status 2"
done

run "${binary[@]}"
{ [ $status = 1 ] && [ -z "$out" ] && [ "$(lines "$err")" = 1 ] && [[ $err == *"no display is set"* ]]; } ||
    fault "with no display: one line saying so, status 1 (not an abort)"

# A display number nobody serves, on any socket.
number=$(unserved_x_display 200)
run env DISPLAY=":$number" "${binary[@]}"
{ [ $status = 1 ] && [ -z "$out" ] && [ "$(lines "$err")" = 1 ] && [[ $err == *"':$number'"*"does not answer"* ]]; } ||
    fault "with a display that does not answer: one line saying so, status 1 (not an abort)"

# Qt's own options still reach Qt: the game runs off screen until it is stopped.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
run timeout 3 "${binary[@]}" -platform offscreen -style fusion -reverse -qwindowtitle Books
{ [ $status = 124 ] && [ -z "$out" ] && [ -z "$err" ]; } ||
    fault "-platform offscreen -style fusion -reverse -qwindowtitle: the game runs and prints nothing"

[ $failures = 0 ] && echo "command line: all checks passed"
exit $((failures > 0))
