#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes every release file of the committed tree into dist/: the source archive, the Debian
# packages for amd64 and arm64, the Windows installer and portable zip, the web page's site as one
# archive, and SHA256SUMS of them. Each is built from scratch in build-release/ and is the same,
# byte for byte, from any clone in any folder, by any user, at any time, in any time zone, locale
# and umask, on the same Debian release with the same packages. dist/ is replaced only once every
# file is made.
# Usage: scripts/release.sh [--windows-qt QT]  (QT: a Qt for Windows that scripts/windows.sh built;
# by default the one in build-windows/, built first if it is not there)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qt=
while [ $# -gt 0 ]; do
    case $1 in
        --windows-qt) [ $# -ge 2 ] || fail "--windows-qt needs a folder"; qt=$(cd "$2" && pwd) || exit 1; shift 2 ;;
        *) fail "unknown option '$1' (usage: scripts/release.sh [--windows-qt QT])" ;;
    esac
done

require_committed_tree "a release is made of a commit"
git_=(git -c "safe.directory=$ROOT" -C "$ROOT")

ensure_architecture arm64
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}" "${ARM64_PACKAGES[@]}"

# The reproducible-builds conventions: every time stamp is the last commit's, and whatever the
# builder's umask, locale and time zone, the tools see the same ones.
SOURCE_DATE_EPOCH=$("${git_[@]}" log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022
version=$(sed -n 's/^project(BookOrder VERSION \([0-9.]*\) .*/\1/p' "$ROOT/CMakeLists.txt")
[ -n "$version" ] || fail "cannot read the version from the project() line of CMakeLists.txt"
commit=$("${git_[@]}" rev-parse --short HEAD)
work=$ROOT/build-release
dist=$work/dist
rm -rf "$work"
mkdir -p "$dist" "$work/logs"

# Each step's output is in a log of its own; a failure leaves dist/ as it was.
STEP_JOB="release $version ($commit)" STEP_LOGS=$work/logs STEP_LEAVES="dist/ is left as it was"

# --- The source, as a distribution's packaging starts from it: the committed tree.
run_step "archiving the source" "$ROOT/scripts/source-tarball.sh" "$dist"

# --- The Debian packages for amd64 and arm64 (64-bit ARM, which Raspberry Pi OS 64-bit is), made
# the same way, as the README's install lines make them: each from a build of its own with the
# flags Debian builds its packages with, arm64's cross-built.
run_step "making the Debian package for amd64" "$ROOT/scripts/debian-package.sh" amd64 "$work/linux" "$dist"
run_step "making the Debian package for arm64" "$ROOT/scripts/debian-package.sh" arm64 "$work/arm64" "$dist"

# --- The Windows installer and zip, on the Qt for Windows that scripts/windows.sh builds.
if [ -z "$qt" ]; then
    run_step "building or finding Qt for Windows (scripts/windows.sh --qt-only)" "$ROOT/scripts/windows.sh" --qt-only
    qt=$(windows_qt_folder)
fi
[ -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ] ||
    fail "the release stopped at: Qt for Windows: $qt/lib/cmake/Qt6/qt.toolchain.cmake is not there"
# The linker lists the DLLs in the game's import table in the order of their import libraries'
# paths, where Qt's are sorted among the system's (/usr/...) by the folder Qt is in. A copy in
# the build is named by a path relative to it, which sorts the same in any folder.
run_step "copying Qt for Windows into the build" sh -c 'mkdir -p "$2" && cp -R "$1" "$2/qt"' sh "$qt" "$work/windows"
qt=$work/windows/qt
# Qt names the toolchain file it was built with; this tree's own is the same file, and is there.
run_step "configuring the Windows build" qt_cmake "$qt" -S "$ROOT" -B "$work/windows" -G Ninja \
    "-DQT_CHAINLOAD_TOOLCHAIN_FILE=$ROOT/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOOKORDER_WERROR=ON -DBUILD_TESTING=OFF -DBOOKORDER_REPRODUCIBLE=ON \
    "-DBOOKORDER_QT_NOTICES=$qt/notices" "-DBOOKORDER_RELEASE_DIR=$dist"
run_step "making the Windows installer and zip" cmake --build "$work/windows" --target windows_release

# --- The web page's site, as one archive: sorted members, the commit's time, owned by no one,
# gzip with no name or time of its own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
run_step "configuring the web page" emcmake cmake -S "$ROOT/web" -B "$work/web" -G Ninja -DBOOKORDER_WERROR=ON \
    -DBOOKORDER_REPRODUCIBLE=ON
run_step "building the web page" cmake --build "$work/web"
site=BookOrder-$version-web
archive_site() {
    mkdir -p "$work/site" && cp -R "$work/web/site" "$work/site/$site" &&
        tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
            --mode=u+rw,go+r,go-w --format=gnu -C "$work/site" -cf - "$site" |
        gzip -9 -n >"$dist/$site.tar.gz"
}
run_step "archiving the web page" archive_site

# --- The checksums, then dist/ in one move.
run_step "writing SHA256SUMS" sh -c 'cd "$1" && ls | LC_ALL=C sort | xargs sha256sum -- >../SHA256SUMS && mv ../SHA256SUMS .' \
    sh "$dist"
rm -rf "$ROOT/dist.old"
[ ! -e "$ROOT/dist" ] || mv "$ROOT/dist" "$ROOT/dist.old"
mv "$dist" "$ROOT/dist"
rm -rf "$ROOT/dist.old" "$work"
echo "bookorder: the release of $commit is in $ROOT/dist:"
(cd "$ROOT/dist" && cat SHA256SUMS)
