#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree "$1" and checks that it holds exactly the files
# that `cmake --install` puts in place, that its binary has no run path, and that its metadata
# names what the game needs.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/root/usr" >/dev/null
(cd "$work/root" && find . -type f | sed 's|^\./|/|' | sort) >"$work/installed"

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    echo "cpack failed" >&2
    exit 1
}
deb=$(find "$work/package" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || { echo "cpack made no .deb" >&2; exit 1; }
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./|/|' | sort >"$work/packaged"

if ! diff -u "$work/installed" "$work/packaged"; then
    echo "the package's files differ from the installed ones (- installed, + packaged)" >&2
    exit 1
fi
grep -qx /usr/bin/bookorder "$work/packaged" || { echo "no /usr/bin/bookorder in the package" >&2; exit 1; }
# No run path: the loader must not look beside the binary or in the current directory for Qt.
dpkg-deb -x "$deb" "$work/unpacked"
if readelf -d "$work/unpacked/usr/bin/bookorder" | grep -qE 'RPATH|RUNPATH'; then
    readelf -d "$work/unpacked/usr/bin/bookorder" | grep -E 'RPATH|RUNPATH' >&2
    echo "the packaged bookorder carries a run path" >&2
    exit 1
fi
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-dejavu-extra libqt6widgets6; do
    case "$depends" in
    *"$needed"*) ;;
    *) echo "the package does not depend on $needed: $depends" >&2; exit 1 ;;
    esac
done
echo "$(basename "$deb"): $(wc -l <"$work/packaged") files, as installed; depends on $depends"
