#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks under Wine where the Windows game's answers to --help, --version and a mistake show, and
# their exit statuses: on the terminal Wine was started from; in the console of a parent that has
# one while the game's own handles lead nowhere, as a GUI program's do on Windows when typed in
# cmd; in a file its output is redirected to; and nowhere, with no console window opened on the X
# server, when nothing behind it has a console, as when started from the Start menu.
# Usage: tests/windows/check_console.sh CONSOLEPARENT.exe BOOKORDER.exe VERSION WORK_DIR RUNNER...,
# RUNNER being the command that runs a Windows program here (tests/windows/wine-test.sh and its
# arguments), with DISPLAY naming the X server Wine draws on.
set -uo pipefail
[ $# -ge 5 ] || { echo "usage: $0 CONSOLEPARENT.exe BOOKORDER.exe VERSION WORK_DIR RUNNER..." >&2; exit 2; }
parent=$1 game=$2 version=$3 work=$4
shift 4
runner=("$@")
[ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 ||
    { echo "console check: no X server in DISPLAY to watch for console windows" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Runs "$@" while xev watches the X server's root window, and sets mapped to the number of windows
# mapped meanwhile. Properties set on the root window before and after mark the span in xev's
# report, so that xev is known to be watching before, and to have reported everything after.
reported() { grep -q "($1)" "$work/xev.log"; }
watching_windows() {
    xev -root -event substructure -event property >"$work/xev.log" 2>&1 &
    local xev=$! status
    for _ in $(seq 100); do
        xprop -root -f _BOOKORDER_CHECK_START 32c -set _BOOKORDER_CHECK_START 1
        sleep 0.1
        reported _BOOKORDER_CHECK_START && break
    done
    reported _BOOKORDER_CHECK_START || { echo "console check: xev does not report on the root window" >&2; exit 1; }
    "$@"
    status=$?
    xprop -root -f _BOOKORDER_CHECK_END 32c -set _BOOKORDER_CHECK_END 1
    for _ in $(seq 100); do
        reported _BOOKORDER_CHECK_END && break
        sleep 0.1
    done
    kill "$xev"
    wait "$xev" 2>/dev/null
    reported _BOOKORDER_CHECK_END || { echo "console check: xev did not report the end of the run" >&2; exit 1; }
    mapped=$(sed -n '/(_BOOKORDER_CHECK_START)/,$p' "$work/xev.log" | grep -c '^MapNotify')
    return $status
}

# The cases: how the game is started, its argument, the exit status, and where its text shows:
# on the terminal's stdout or stderr, in the parent's console, in the file, or nowhere.
cases="terminal --help 0 stdout
terminal --version 0 stdout
terminal --no-such-option 2 stderr
console --help 0 console
console --version 0 console
console --no-such-option 2 console
file --help 0 file
file --no-such-option 2 file
detached --help 0 nowhere
detached --no-such-option 2 nowhere"

# What each answer starts with; the whole of it, as the terminal shows it, is compared too.
declare -A first_lines=([--help]="Usage: bookorder [OPTION]..." [--version]="bookorder $version"
    [--no-such-option]="bookorder: unknown option '--no-such-option' (see 'bookorder --help')")
declare -A terminal_texts
failures=0 number=0
# Runs one case and sets status (empty when the run reported none) and mapped.
run_case() {
    rm -f "$work/report" "$work/file"
    mapped=-
    case $mode in
    terminal)
        watching_windows "${runner[@]}" "$game" "$argument" >"$work/stdout" 2>"$work/stderr" </dev/null
        status=$?
        ;;
    detached)
        watching_windows "${runner[@]}" "$parent" "$(windows_path "$work/report")" detached "$game" "$argument" \
            >"$work/stdout" 2>"$work/stderr" </dev/null
        status=$(sed -n 's/^exit status: //p' "$work/report" 2>/dev/null | tr -d '\r')
        ;;
    console | file)
        parent_mode=console
        [ "$mode" = file ] && parent_mode="file=$(windows_path "$work/file")"
        "${runner[@]}" "$parent" "$(windows_path "$work/report")" "$parent_mode" "$game" "$argument" \
            >"$work/stdout" 2>"$work/stderr" </dev/null
        status=$(sed -n 's/^exit status: //p' "$work/report" 2>/dev/null | tr -d '\r')
        ;;
    esac
}

while read -r mode argument expected_status expected_place; do
    number=$((number + 1))
    name="started from $mode, $argument"
    run_case
    if [ -z "$status" ]; then
        # The run ended with no status at all: Wine itself, not the game, failed to start or
        # finish it (seen once in many runs). It is run once more, and says so; a game that
        # answers wrongly answers wrongly both times.
        printf 'console check: note: %s: the run reported no exit status (%s); running it again\n' "$name" \
            "$(cat "$work/report" "$work/stderr" 2>/dev/null | tr -d '\r' | head -n 2 | tr '\n' ' ')" >&2
        run_case
    fi
    declare -A shown=()
    shown[stdout]=$(tr -d '\r' <"$work/stdout")
    shown[stderr]=$(tr -d '\r' <"$work/stderr")
    shown[console]=$(sed -n 's/^console: //p' "$work/report" 2>/dev/null | tr -d '\r' | sed '/^$/d')
    shown[file]=$( [ -f "$work/file" ] && tr -d '\r' <"$work/file")

    problems=()
    [ "${status:-none}" = "$expected_status" ] || problems+=("exit status ${status:-none}, not $expected_status")
    for place in stdout stderr console file; do
        text=${shown[$place]}
        if [ "$place" != "$expected_place" ]; then
            [ -z "$text" ] || problems+=("text in $place, where none belongs: $(head -n 1 <<<"$text")")
            continue
        fi
        [ "$(head -n 1 <<<"$text")" = "${first_lines[$argument]}" ] ||
            problems+=("$place starts with '$(head -n 1 <<<"$text")', not '${first_lines[$argument]}'")
        if [ "$mode" = terminal ]; then
            terminal_texts[$argument]=$text
        elif [ -n "${terminal_texts[$argument]:-}" ] &&
            [ "$(tr -d ' \n' <<<"$text")" != "$(tr -d ' \n' <<<"${terminal_texts[$argument]}")" ]; then
            # The console wraps lines at its width: the words and their order must be the same.
            problems+=("$place holds another text than the terminal's: $text")
        fi
    done
    [ "$mapped" = - ] || [ "$mapped" = 0 ] || problems+=("$mapped windows were mapped on the X server: a console opened")

    if [ ${#problems[@]} = 0 ]; then
        printf 'console check: ok: %s: status %s, the text %s%s\n' "$name" "$status" \
            "$([ "$expected_place" = nowhere ] && echo "nowhere" || echo "in $expected_place only")" \
            "$([ "$mapped" = - ] || echo ", no window mapped")"
    else
        printf 'console check: FAILED: %s:\n' "$name" >&2
        printf '  %s\n' "${problems[@]}" >&2
        failures=$((failures + 1))
    fi
done <<<"$cases"

[ $failures = 0 ] || { echo "console check: $failures of $number cases failed; see $work" >&2; exit 1; }
rm -rf "$work"
echo "console check: all $number cases passed"
