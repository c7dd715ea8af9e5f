#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks windows/debian-source-list.sh on the apt set-ups a machine may have: one-line entries,
# deb822 ones, both for the same archive with and without Signed-By, a suite named by its alias,
# and a third-party archive; each in a scratch apt configuration, the machine's left untouched.
# Usage: tests/windows/check_source_list.sh [WORK_DIR]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=${1:-$(mktemp -d)}
rm -rf "$work"
mkdir -p "$work"
failures=0

# The archives the scratch sources name, as their Release files describe them: REPO_URI SUITE
# ORIGIN CODENAME. apt-get update cannot fetch them here (the third party does not exist), so
# each case gets the lists an update would have left: the Release file and empty indices.
releases="http://deb.debian.org/debian/ bookworm Debian bookworm
http://deb.debian.org/debian/ bookworm-updates Debian bookworm-updates
http://deb.debian.org/debian/ stable Debian bookworm
http://deb.debian.org/debian-security/ bookworm-security Debian bookworm-security
https://apt.example.com/debian/ bookworm Example bookworm"

# Each case: "== NAME", then "-- FILE" and its lines (sources.list, or sources.list.d/NAME),
# then "-> expected" and the list expected, or "-> fails" when there is no Debian archive.
cases=$(
    cat <<'EOF'
== one-line entries only, without Signed-By
-- sources.list
deb http://deb.debian.org/debian bookworm main contrib
deb http://deb.debian.org/debian bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
-> expected
deb-src http://deb.debian.org/debian/ bookworm main contrib
deb-src http://deb.debian.org/debian/ bookworm-updates main
deb-src http://deb.debian.org/debian-security/ bookworm-security main
== one-line entries only, with Signed-By
-- sources.list
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security/ bookworm-security main
-> expected
deb-src http://deb.debian.org/debian/ bookworm main
deb-src http://deb.debian.org/debian-security/ bookworm-security main
== deb822 only, with Signed-By
-- sources.list.d/debian.sources
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main non-free-firmware
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main non-free-firmware
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
-> expected
deb-src http://deb.debian.org/debian/ bookworm main non-free-firmware
deb-src http://deb.debian.org/debian/ bookworm-updates main non-free-firmware
deb-src http://deb.debian.org/debian-security/ bookworm-security main non-free-firmware
== deb822 only, without Signed-By, binary and source
-- sources.list.d/debian.sources
Types: deb deb-src
URIs: http://deb.debian.org/debian/
Suites: bookworm
Components: main
-> expected
deb-src http://deb.debian.org/debian/ bookworm main
== the same archive in both forms, one-line without Signed-By and deb822 with it
-- sources.list
deb http://deb.debian.org/debian bookworm main
deb http://deb.debian.org/debian-security bookworm-security main
-- sources.list.d/debian.sources
Types: deb
URIs: http://deb.debian.org/debian/
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
-> expected
deb-src http://deb.debian.org/debian/ bookworm main contrib
deb-src http://deb.debian.org/debian-security/ bookworm-security main
deb-src http://deb.debian.org/debian/ bookworm-updates main contrib
== a suite named by its alias
-- sources.list
deb http://deb.debian.org/debian stable main
-> expected
deb-src http://deb.debian.org/debian/ stable main
== a third-party archive for the same suite, one-line and deb822
-- sources.list
deb http://deb.debian.org/debian bookworm main
-- sources.list.d/example.list
deb [signed-by=/usr/share/keyrings/example.gpg] https://apt.example.com/debian bookworm main
-- sources.list.d/example.sources
Types: deb
URIs: https://apt.example.com/debian
Suites: bookworm
Components: main extra
Signed-By: /usr/share/keyrings/example.gpg
-> expected
deb-src http://deb.debian.org/debian/ bookworm main
== a third-party archive alone
-- sources.list.d/example.list
deb https://apt.example.com/debian bookworm main
-> fails
EOF
)

# Runs one case in $work/N: writes its files, lays out the fetched lists, runs the script and
# compares. Sets nothing; counts failures.
run_case() {
    local name=$1 dir=$2 expected=$3
    local apt=(-o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=$dir/sources.list.d"
        -o "Dir::State::Lists=$dir/lists")
    # What apt-get update would have fetched: each configured index (empty) and its Release file,
    # named as apt names them.
    local uri suite key filename origin codename
    while IFS=$'\t' read -r uri suite key filename; do
        : >"$filename"
        read -r origin codename < <(awk -v uri="$uri" -v suite="$suite" '$1 == uri && $2 == suite { print $3, $4 }' <<<"$releases")
        [ -n "$origin" ] || { echo "check_source_list: no Release data for $uri $suite" >&2; exit 1; }
        printf 'Origin: %s\nLabel: %s\nSuite: %s\nCodename: %s\nArchitectures: amd64\nComponents: main\n' \
            "$origin" "$origin" "$suite" "$codename" >"${filename%"${key//\//_}"}InRelease"
    done < <(apt-get "${apt[@]}" indextargets --no-release-info \
        --format $'$(REPO_URI)\t$(RELEASE)\t$(METAKEY)\t$(FILENAME)' 2>/dev/null)

    local status=0
    "$here/../../windows/debian-source-list.sh" bookworm "${apt[@]}" >"$dir/private.list" 2>"$dir/errors" || status=$?
    if [ "$expected" = fails ]; then
        if [ $status = 1 ] && [ ! -s "$dir/private.list" ] && grep -q 'no Debian archive for bookworm' "$dir/errors"; then
            printf 'source list: ok: %s: no list, and the reason said\n' "$name"
        else
            printf 'source list: FAILED: %s: should fail for want of a Debian archive, but exited %s with:\n' "$name" $status >&2
            cat "$dir/private.list" "$dir/errors" >&2
            failures=$((failures + 1))
        fi
        return
    fi
    # The list must be the one expected, the script quiet, and apt must read the list with no
    # error and no warning, as apt-get update and apt-get source will.
    printf '%s\n' "$expected" >"$dir/expected.list"
    apt-get -o "Dir::Etc::SourceList=$dir/private.list" -o Dir::Etc::SourceParts=/dev/null \
        -o "Dir::State::Lists=$dir/lists" indextargets --no-release-info >/dev/null 2>"$dir/apt-reads"
    local read_status=$?
    if [ $status = 0 ] && [ ! -s "$dir/errors" ] && diff -u "$dir/expected.list" "$dir/private.list" >"$dir/diff" &&
        [ $read_status = 0 ] && [ ! -s "$dir/apt-reads" ]; then
        printf 'source list: ok: %s:\n' "$name"
        sed 's/^/    /' "$dir/private.list"
    else
        printf 'source list: FAILED: %s: exit %s; stderr:\n' "$name" $status >&2
        cat "$dir/errors" >&2
        echo "  the list against the one expected (- expected, + made):" >&2
        cat "$dir/diff" >&2
        echo "  apt reading the list (exit $read_status):" >&2
        cat "$dir/apt-reads" >&2
        failures=$((failures + 1))
    fi
}

number=0 name= dir= file= expected= section=
while IFS= read -r line; do
    case $line in
    "== "*)
        [ -z "$name" ] || run_case "$name" "$dir" "$expected"
        number=$((number + 1)) name=${line#== } dir=$work/$number expected= section=files
        mkdir -p "$dir/sources.list.d" "$dir/lists"
        : >"$dir/sources.list"
        ;;
    "-- "*) file=$dir/${line#-- } && : >"$file" ;;
    "-> fails") expected=fails section=expected ;;
    "-> expected") section=expected ;;
    *)
        if [ "$section" = expected ]; then
            expected+=${expected:+$'\n'}$line
        else
            printf '%s\n' "$line" >>"$file"
        fi
        ;;
    esac
done <<<"$cases"
run_case "$name" "$dir" "$expected"

[ $failures = 0 ] || { echo "source list: $failures of $number cases failed; their files are in $work" >&2; exit 1; }
rm -rf "$work"
echo "source list: all $number cases passed"
