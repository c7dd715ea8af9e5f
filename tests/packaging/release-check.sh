#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the release is reproducible: reprotest copies a clean clone of the committed tree
# twice and runs scripts/release.sh in each, the second time in another folder, by another user
# (nobody, when run as root), a year later by the clock, in another time zone, locale and umask,
# with another home folder and PATH; then diffoscope compares the two dist/ folders, and any
# difference fails the check with diffoscope's account of it. Both builds use the Qt for Windows
# in build-windows/ (built first if it is not there): building it twice would take most of an
# hour, and the README shows once that two Qt builds in two folders give the same DLLs.
# Usage: tests/packaging/release-check.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

command -v git >/dev/null 2>&1 || fail "git not found: the check builds a clone of the last commit (apt-get install git)"
[ -z "$(git -C "$ROOT" status --porcelain 2>&1)" ] ||
    fail "the tree has changes that are not committed: the check builds the last commit; commit or stash them first"
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}" \
    "${RELEASE_CHECK_PACKAGES[@]}"

check=$ROOT/build-release-check
rm -rf "$check"
mkdir -p "$check"
"$ROOT/scripts/windows.sh" --qt-only >"$check/qt.log" 2>&1 || {
    cat "$check/qt.log" >&2
    fail "building Qt for Windows failed (see above)"
}
qt=$ROOT/build-windows/qt-$(dpkg-query -W -f='${Version}' qt6-base-dev)
git clone -q "$ROOT" "$check/source" || fail "cloning $ROOT into $check/source failed"

# What reprotest varies: all it can here. Not the order of directory entries (disorderfs needs
# FUSE), nor the host and domain name (new namespaces). Another user needs root, for sudo to
# that user.
variations=+all,-fileordering,-domain_host
if [ "$(id -u)" -eq 0 ] && ! sudo -u nobody true 2>/dev/null; then
    echo "bookorder: nobody cannot run a program here (is / closed to other users?): the user is not varied"
    variations+=,-user_group
elif [ "$(id -u)" -eq 0 ]; then
    variations+=,user_group.available+=nobody:nogroup
    # nobody writes only in reprotest's copy, and reads Qt for Windows from a copy of it that
    # anyone may read: the tree may be in a folder only its owner can enter.
    qt_copy=$(mktemp -d /tmp/bookorder-qt.XXXXXX)
    trap 'rm -rf "$qt_copy"' EXIT
    cp -R "$qt" "$qt_copy/qt" && chmod -R a+rX "$qt_copy" || fail "could not copy $qt into $qt_copy"
    qt=$qt_copy/qt
    # reprotest runs sudo -h localhost, which sudo refuses since 1.9.10 but to list privileges:
    # a sudo ahead of the real one on reprotest's PATH leaves the host out, as local it is.
    mkdir -p "$check/bin"
    cat >"$check/bin/sudo" <<'END'
#!/bin/sh
if [ "$1" = -h ] && [ "$2" = localhost ]; then shift 2; fi
exec /usr/bin/sudo "$@"
END
    chmod 755 "$check/bin/sudo"
    export PATH=$check/bin:$PATH
else
    variations+=,-user_group
fi
echo "bookorder: building the release twice with reprotest ($variations); the logs are in $check"
status=0
# The control build runs on fewer cores than the other, which reprotest gives one by default.
cores=$(nproc)
reprotest --verbosity 1 --min-cpus=$(((cores + 1) / 2)) --variations="$variations" --store-dir "$check/builds" --no-diffoscope \
    -c "scripts/release.sh --windows-qt $qt" "$check/source" 'dist/*' >"$check/reprotest.log" 2>&1 || status=$?
# reprotest keeps each build's artifacts under their path in the source; where they are the same,
# the second build's folder is a link to the first's.
first=$check/builds/control/source-root/dist
second=$check/builds/experiment-1/source-root/dist
[ -d "$first" ] && [ -d "$second" ] || {
    tail -n 60 "$check/reprotest.log" >&2
    fail "reprotest did not make both builds (exit status $status; see above and $check/reprotest.log)"
}
# diffoscope's verdict, whatever reprotest's was: it says what differs, file by file.
compared=0
diffoscope --text "$check/diffoscope.txt" --exclude-directory-metadata=yes "$first" "$second" \
    >"$check/diffoscope.log" 2>&1 || compared=$?
case $compared in
0)
    [ "$status" -eq 0 ] || {
        tail -n 60 "$check/reprotest.log" >&2
        fail "reprotest failed (exit status $status) although diffoscope finds no difference: see above"
    }
    echo "bookorder: the two builds are the same, byte for byte:"
    cat "$first/SHA256SUMS"
    ;;
1)
    echo "bookorder: the two builds differ; diffoscope's summary (the whole report is $check/diffoscope.txt):" >&2
    # The summary: the files that differ and, for each, the first lines of what differs in it.
    grep -E '^(│ )*(├──|--- |\+\+\+ )' "$check/diffoscope.txt" | head -n 80 >&2
    exit 1
    ;;
*)
    cat "$check/diffoscope.log" >&2
    fail "diffoscope could not compare the builds (exit status $compared; see above)"
    ;;
esac
