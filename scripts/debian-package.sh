#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the release's Debian package of the committed tree for one of Debian's architectures, the
# same way for each: a build of its own in WORK with the flags Debian builds its packages with for
# that architecture (a cross build on cmake/toolchains/ where it is not this machine's), CPack's
# package of what `cmake --install` puts in place, and that package packed again by dpkg-deb with
# its installed size counted as Debian counts it and every member at the commit's time, as
# OUT/bookorder_<version>_<arch>.deb. scripts/release.sh makes its packages so, and
# tests/packaging/cross-check.sh the one it judges.
# Usage: scripts/debian-package.sh ARCH WORK OUT  (ARCH: amd64 or arm64; SOURCE_DATE_EPOCH, TZ,
# LC_ALL and the umask as scripts/release.sh sets them. A cross build needs
# crossbuild-essential-ARCH and qt6-base-dev:ARCH.)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[ $# = 3 ] || fail "usage: scripts/debian-package.sh ARCH WORK OUT"
arch=$1 work=$2 out=$3
[ -n "${SOURCE_DATE_EPOCH:-}" ] || fail "SOURCE_DATE_EPOCH is not set: scripts/release.sh sets it to the commit's time"
version=$(sed -n 's/^project(BookOrder VERSION \([0-9.]*\) .*/\1/p' "$ROOT/CMakeLists.txt")
[ -n "$version" ] || fail "cannot read the version from the project() line of CMakeLists.txt"
# dpkg-buildflags and dpkg-shlibdeps (under CPack) take the package's architecture from the
# environment's DEB_HOST_* variables, as dpkg-buildpackage -a sets them.
# dpkg-architecture checks the architecture against the C compiler's, which is the cross one.
eval "$(CC=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)-gcc dpkg-architecture -a"$arch" -s)" || fail "dpkg-architecture does not know the architecture '$arch'"
cross=()
if [ "$DEB_HOST_ARCH" != "$DEB_BUILD_ARCH" ]; then
    toolchain=$ROOT/cmake/toolchains/$DEB_HOST_GNU_TYPE.cmake
    [ -f "$toolchain" ] || fail "no toolchain file for $arch: $toolchain is not there"
    cross=("-DCMAKE_TOOLCHAIN_FILE=$toolchain" "-DCPACK_DEBIAN_PACKAGE_ARCHITECTURE=$arch")
fi
mkdir -p "$work" "$out"
with_debian_buildflags cmake -S "$ROOT" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBOOKORDER_WERROR=ON -DBUILD_TESTING=OFF -DBOOKORDER_REPRODUCIBLE=ON "${cross[@]}" ||
    fail "configuring the $arch build failed (see above)"
cmake --build "$work" || fail "building the $arch game failed (see above)"
cpack --config "$work/CPackConfig.cmake" -B "$work/package" || fail "CPack made no $arch package (see above)"
made=$work/package/bookorder_${version}_$arch.deb
[ -f "$made" ] || fail "CPack made no $(basename "$made") (it made: $(ls "$work/package"))"

# CPack counts each folder's own size on disk into Installed-Size, and that depends on the file
# system the build is on (4 KiB a folder on ext4, less on tmpfs): dpkg-deb packs it again with the
# size counted as dpkg-gencontrol counts it (each file in whole KiB, 1 for anything else), every
# member at the commit's time.
tree=$work/deb-tree
rm -rf "$tree"
dpkg-deb -R "$made" "$tree" || fail "could not unpack $made"
size=$(cd "$tree" && find . -path ./DEBIAN -prune -o -printf '%y %s\n' |
    awk '$1 == "f" { kib += int(($2 + 1023) / 1024); next } { kib += 1 } END { print kib }')
sed -i "s/^Installed-Size: .*/Installed-Size: $size/" "$tree/DEBIAN/control"
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zgzip --build "$tree" "$out/bookorder_${version}_$arch.deb" ||
    fail "dpkg-deb could not pack $out/bookorder_${version}_$arch.deb"
