#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game for Windows x86-64, built on Debian 12 or 13 and tested under Wine: installs what is
# missing, builds Qt for Windows from Debian's own Qt source once (kept in
# build-windows/qt-VERSION), cross-builds the game and its tests, runs the program tests under
# Wine, makes the installer and the portable zip in build-windows/, then installs, plays and
# uninstalls the installer's game under Wine on a virtual X server. With --qt-only it stops once
# Qt for Windows is there (scripts/release.sh builds the release's game itself).
# Usage: scripts/windows.sh [--qt-only]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qt_only=0
case ${1:-} in
    '') ;;
    --qt-only) qt_only=1 ;;
    *) fail "unknown option '$1' (usage: scripts/windows.sh [--qt-only])" ;;
esac

ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
out=$ROOT/build-windows
jobs=${BOOKORDER_JOBS:-$(nproc)}
toolchain=$ROOT/windows/mingw-w64-x86_64.cmake
mkdir -p "$out"

# --- Qt for Windows, from the source of the Qt whose host tools (moc, rcc, uic) build the game:
# the two must be the same version.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt=$out/qt-$qt_version
# Only what the game and its tests use: Core, Gui, Widgets, Test and the windows platform. Debian's
# source lacks the bundled SQLite and Wintab; the rest of Qt's own copies of libraries are used,
# as a Windows machine has none of them.
qt_options=(-xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- -qt-host-path /usr
    -release -shared -nomake examples -nomake tests -no-opengl -no-dbus -no-icu
    -qt-zlib -qt-libpng -no-libjpeg -no-gif -no-ico -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-xml -no-feature-concurrent
    -no-feature-tabletevent)
# The same DLLs from any build at any time: no link time in their PE headers. Recorded with the
# options above, so that a Qt built without it is built again.
qt_cmake_options=(-DCMAKE_SHARED_LINKER_FLAGS=-Wl,--no-insert-timestamp
    -DCMAKE_MODULE_LINKER_FLAGS=-Wl,--no-insert-timestamp -DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-insert-timestamp)
qt_recorded_options="${qt_options[*]} -- ${qt_cmake_options[*]}"

# Writes a private apt sources list of deb-src lines for this release's Debian archive, from the
# archives apt itself reads in the machine's sources, so that the machine's apt set-up is never
# touched.
write_source_list() {
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || fail "cannot tell this Debian release's code name from /etc/os-release"
    "$ROOT/windows/debian-source-list.sh" "$codename" >"$1" || exit 1
}

build_qt() {
    # Qt's configure takes its own folder from an unquoted `dirname $0`, and the compiler flags
    # below name the work folder: where the project's path has a space, Qt is built in a plain
    # folder of its own and installed to $qt through a link from there. Nothing of either path
    # stays in the DLLs (-ffile-prefix-map).
    local work=$out/qt-work prefix=$qt
    rm -rf "$work" "$qt"
    if [[ $out =~ [[:space:]] ]]; then
        work=$(mktemp -d /var/tmp/bookorder-qt.XXXXXX) || fail "cannot make a work folder for Qt in /var/tmp"
        ln -s "$out" "$work/out"
        prefix=$work/out/$(basename "$qt")
    fi
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/source"
    write_source_list "$work/apt/sources.list"
    local apt=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
    # As root apt hands downloads to its _apt user, who cannot write here.
    [ "$(id -u)" -ne 0 ] || apt+=(-o APT::Sandbox::User=root)
    echo "bookorder: fetching Debian's source of Qt, qt6-base $qt_version"
    apt-get "${apt[@]}" -qq update ||
        fail "apt-get update of the source lists in $work/apt failed: see above"
    (cd "$work/source" && apt-get "${apt[@]}" -qq source "qt6-base=$qt_version" >"$work/source.log" 2>&1) || {
        cat "$work/source.log" >&2
        fail "could not fetch the source package qt6-base=$qt_version: see above"
    }
    local source
    source=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    [ -n "$source" ] || fail "apt-get source left no qt6-base folder in $work/source"

    echo "bookorder: building Qt $qt_version for Windows into $qt (once; $jobs jobs)"
    mkdir -p "$work/build"
    # Nor the folders it was built in: Qt's messages name their source files. Qt's rcc stores each
    # resource's time, and Debian's patches give the files they change the time they were
    # applied: the source package's own date, from its changelog, stands for them all.
    local paths="-ffile-prefix-map=$work=/qt-work"
    local SOURCE_DATE_EPOCH
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Timestamp) ||
        fail "cannot read the date of $source/debian/changelog"
    export SOURCE_DATE_EPOCH
    (cd "$work/build" && "$source/configure" -prefix "$prefix" "${qt_options[@]}" -- -G Ninja \
        "${qt_cmake_options[@]}" "-DCMAKE_C_FLAGS=$paths" "-DCMAKE_CXX_FLAGS=$paths" \
        "-DCMAKE_TOOLCHAIN_FILE=$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        >"$work/configure.log" 2>&1) || {
        tail -n 40 "$work/configure.log" >&2
        fail "configuring Qt for Windows failed: the whole log is $work/configure.log"
    }
    cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 || {
        grep -A 12 '^FAILED' "$work/build.log" | head -n 60 >&2
        fail "building Qt for Windows failed: the whole log is $work/build.log"
    }
    cmake --install "$work/build" >"$work/install.log" 2>&1 ||
        fail "installing Qt for Windows into $qt failed: see $work/install.log"

    # What the release must carry for Qt: its licence, Debian's account of every part's copyright
    # and licence, and how these DLLs were made from which source.
    mkdir -p "$qt/notices"
    cp "$source/LICENSES/LGPL-3.0-only.txt" "$source/debian/copyright" "$qt/notices/"
    echo "qt6-base=$qt_version" >"$qt/notices/source-package.txt"
    # Written last: its presence says the build is whole, its text which options made it.
    echo "$qt_recorded_options" >"$qt/notices/configure-options.txt"
    rm -rf "$work"
}

if [ "$(cat "$qt/notices/configure-options.txt" 2>/dev/null)" = "$qt_recorded_options" ]; then
    echo "bookorder: reusing Qt $qt_version for Windows in $qt"
else
    build_qt
fi
[ $qt_only = 0 ] || exit 0

# --- The game and its tests, cross-built; the tests run under Wine in a prefix of their own.
export WINEPREFIX=$out/wine
# Wine links Windows folders and menus into the home folder: a private one keeps them out of yours.
wine_home=$out/wine-home
mkdir -p "$wine_home"
# GCC's runtime DLLs and MinGW-w64's threads DLL, which the test programs load from there.
gcc_runtime=$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)
threads_runtime=$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
mingw_dlls=$(dirname "$gcc_runtime"):$(dirname "$threads_runtime")
game=$out/game
if [ ! -f "$game/CMakeCache.txt" ]; then
    # The same optimisation as the Linux build; the release strips the debugging symbols.
    qt_cmake "$qt" -S "$ROOT" -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOOKORDER_WERROR=ON \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$ROOT/tests/windows/wine-test.sh;$WINEPREFIX;$qt/bin:$mingw_dlls" \
        "-DBOOKORDER_QT_NOTICES=$qt/notices" "-DBOOKORDER_RELEASE_DIR=$out" >"$out/game-configure.log" 2>&1 || {
        cat "$out/game-configure.log" >&2
        fail "configuring the Windows build in $game failed (see above); remove $game and try again"
    }
fi
cmake --build "$game" || fail "the Windows build in $game failed (see above)"

# The Linux game, which the installed Windows game's screenshots are compared with; configured
# as scripts/test.sh configures it.
if [ ! -f "$ROOT/build/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOOKORDER_WERROR=ON >/dev/null ||
        fail "configuring $ROOT/build failed (see above); remove it and try again"
fi
cmake --build "$ROOT/build" --target bookorder || fail "building the Linux game in $ROOT/build failed (see above)"

# One virtual X server for all of Wine: it takes the screen's size from the display it starts on.
XVFB_LOG=$out/xvfb.log start_xvfb -screen 0 800x600x24 -nolisten tcp ||
    fail "the virtual X server did not start: $(cat "$out/xvfb.log")"
xvfb=$xvfb_pid
export DISPLAY=$xvfb_display
stop_wine() {
    HOME=$wine_home wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap stop_wine EXIT

echo "bookorder: starting Wine in $WINEPREFIX"
# Kept running, and started away from CTest's output, which Wine's services would otherwise hold
# open after the tests end. No .NET or browser engine: nothing here uses them.
(
    export HOME=$wine_home WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wineserver -k 2>/dev/null || true
    wineserver -p
    wine wineboot
) >"$out/wine-boot.log" 2>&1 </dev/null || {
    cat "$out/wine-boot.log" >&2
    fail "Wine would not start in $WINEPREFIX (see above); remove it and try again"
}

echo "bookorder: the program tests under Wine, on Qt's offscreen platform"
HOME=$wine_home ctest --test-dir "$game" --output-on-failure -j "$jobs" ||
    fail "tests failed under Wine (see above)"

# --- The release: installer and zip, then the installer's game, played and removed.
cmake --build "$game" --target windows_release || fail "making the installer and the zip failed (see above)"
"$ROOT/tests/windows/check_installer.sh" "$game" "$ROOT/build/app/bookorder" "$out/installer-check" ||
    fail "the installer check failed (see above)"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$game/CMakeCache.txt")
for file in "$out/BookOrder-$version-setup.exe" "$out/BookOrder-$version-portable.zip"; do
    printf 'bookorder: made %s (%s bytes)\n' "$file" "$(stat -c %s "$file")"
done
