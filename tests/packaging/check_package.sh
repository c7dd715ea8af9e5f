#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree "$1" and checks it: lintian finds no error, no
# warning and no hardening left out; hardening-check finds every protection that can apply; it
# holds exactly the files that `cmake --install` puts in place; its desktop entry starts its
# binary; the binary has no run path; its metadata names what the game needs; and every place that
# states the version agrees. Usage: check_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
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

# Debian's own verdict on the package; and no hardening left out, nor a section strip keeps.
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log" >&2
    echo "lintian rejects $(basename "$deb") (tags above)" >&2
    exit 1
}
if grep -E 'hardening-|binary-has-unneeded-section' "$work/lintian.log" >&2; then
    echo "lintian finds the package's game built without Debian's hardening or stripped as Debian does not (tags above):" \
        "configure the build with scripts/test.sh, or with the flags of dpkg-buildflags (DEB_BUILD_MAINT_OPTIONS=hardening=+all)" >&2
    exit 1
fi

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./|/|' | sort >"$work/packaged"
if ! diff -u "$work/installed" "$work/packaged"; then
    echo "the package's files differ from the installed ones (- installed, + packaged)" >&2
    exit 1
fi

dpkg-deb -x "$deb" "$work/unpacked"
entry="$work/unpacked/usr/share/applications/io.github.bookorder.BookOrder.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = /usr/games/bookorder ] || { echo "the package's desktop entry runs '$exec_line'" >&2; exit 1; }
started=$("$work/unpacked$exec_line" --version | head -n 1)
[ "$started" = "bookorder $version" ] || { echo "$exec_line --version printed '$started'" >&2; exit 1; }

# No run path: the loader must not look beside the binary or in the current directory for Qt.
if readelf -d "$work/unpacked/usr/games/bookorder" | grep -qE 'RPATH|RUNPATH'; then
    readelf -d "$work/unpacked/usr/games/bookorder" | grep -E 'RPATH|RUNPATH' >&2
    echo "the packaged bookorder carries a run path" >&2
    exit 1
fi
# Every protection of Debian's hardening that the compiler offers (scripts/common.sh asks
# dpkg-buildflags for them), as hardening-check finds them in the packaged game. Some may not
# show: stack clash protection probes only a frame of a page or more, which the game may not have;
# fortified functions, where the one call that could be checked is proven safe when compiled (see
# packaging/lintian-overrides), so only the flag can be checked; control flow protection, which
# the linker marks only when every part is marked, the C library's own start files too; and
# branch protection (Debian 13's hardening-check asks), which is AArch64's alone.
game="$work/unpacked/usr/games/bookorder"
hardening-check "$game" >"$work/hardening" || true
machine=$(readelf -h "$game" | sed -n 's/^ *Machine: *//p')
start_files_marked=yes
for part in Scrt1.o crti.o crtn.o; do
    readelf -n "$(c++ -print-file-name="$part")" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' || start_files_marked=no
done
flags=$(sed -n 's/^CMAKE_CXX_FLAGS:STRING=//p' "$build/CMakeCache.txt")
unhardened=$(sed -n 's/^ \([^:]*\): \(.*\)$/\1=\2/p' "$work/hardening" | while IFS='=' read -r protection verdict; do
    case "$protection=$verdict" in
    *=yes) ;;
    "Stack clash protection=unknown, no -fstack-clash-protection instructions found") ;;
    "Fortify Source functions=no, only unprotected functions found!")
        [[ " $flags " == *" -D_FORTIFY_SOURCE="[23]" "* ]] || echo "$protection: $verdict (and not built with -D_FORTIFY_SOURCE)" ;;
    "Control flow integrity=no, not found!")
        [ "$start_files_marked" = no ] || echo "$protection: $verdict (the C library's start files are marked)" ;;
    "Branch Protection=no, not found!")
        [ "$machine" != AArch64 ] || echo "$protection: $verdict" ;;
    *) echo "$protection: $verdict" ;;
    esac
done)
if [ -n "$unhardened" ]; then
    cat "$work/hardening" >&2
    printf '%s\n' "the packaged game lacks Debian's hardening:" "$unhardened" \
        "configure the build with scripts/test.sh, or with the flags of dpkg-buildflags (DEB_BUILD_MAINT_OPTIONS=hardening=+all)" >&2
    exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-dejavu-extra qt6-wayland libqt6widgets6; do
    case "$depends" in
    *"$needed"*) ;;
    *) echo "the package does not depend on $needed: $depends" >&2; exit 1 ;;
    esac
done

# One version everywhere: the project, the package, its changelog, the metainfo, the manual.
stated=(
    "package $(dpkg-deb -f "$deb" Version)"
    "changelog $(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Version)"
    "metainfo $(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$source_dir/app/io.github.bookorder.BookOrder.metainfo.xml" | head -n 1)"
    "manual $(sed -n 's/^\.TH .*"Book Order \([^"]*\)".*/\1/p' "$source_dir/app/bookorder.6")"
)
for statement in "${stated[@]}"; do
    [ "${statement#* }" = "$version" ] || { echo "the ${statement% *} says version ${statement#* }, the project $version" >&2; exit 1; }
done
echo "$(basename "$deb"): lintian clean, $(wc -l <"$work/packaged") files as installed; depends on $depends"
