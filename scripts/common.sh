# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by every script, check and benchmark that installs packages or builds: the packages each
# needs and their install, Debian's build flags, the build trees' configure and build, the Qt for
# Windows, the steps of a long job, the tree's last commit and the fresh Debian root.
# Sourced, not run.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ROOT/scripts/fail.sh"
source "$ROOT/scripts/xdisplay.sh"

# What building and running the game needs on Debian 12 and 13 (the condensed DejaVu font is what
# the board is drawn in; qt6-wayland lets it run natively in a Wayland session; dpkg-buildflags
# gives Debian's build flags), and what the tests add to it: the freedesktop and AppStream
# validators, gio and pgrep to start the game from its desktop entry, dpkg-shlibdeps and file for
# the package, lintian and hardening-check (devscripts) to judge it, the lint tools in
# the one version both releases have, weston, Xvfb and xdotool to run it on a real Wayland
# compositor, GNOME's and KDE Plasma's compositors with their settings and frames (mutter, KWin
# and Breeze, dconf, the desktop portal and GNOME's font) and what reads their screenshots (ImageMagick,
# xprop, tesseract, and rsvg-convert to draw the game's icon that KWin's frame shows), and the
# desktop the Orca screen reader test plays on (Orca, a window manager, D-Bus, the AT-SPI bus,
# speech-dispatcher), the web servers the page is served by in its hosting test (nginx,
# Apache), with openssl to make its certificate and certutil (libnss3-tools) to have Chromium trust
# it, the dark style's portal test (the portal's GTK back end, xwd), strace to see which files the
# zoom keys write, phoc and grim for the board on Phosh's compositor, and pyatspi to read the
# board's accessible boxes (Debian 13's Orca no longer brings it), the CJK face that Korean and
# Chinese captions are drawn and checked in, and the locales' sources, from which the language
# tests compile the locales they start the game in (the machine's own stay as they are).
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-wayland fonts-dejavu-extra dpkg-dev)
TEST_PACKAGES=(desktop-file-utils appstream libglib2.0-bin procps dpkg-dev file lintian devscripts clang-format-19 clang-tidy-19
    weston xvfb xdotool mutter kwin-wayland kwin-style-breeze dconf-gsettings-backend xdg-desktop-portal
    xdg-desktop-portal-gnome fonts-cantarell imagemagick x11-utils tesseract-ocr librsvg2-bin orca openbox speech-dispatcher at-spi2-core dbus
    nginx apache2 openssl libnss3-tools xdg-desktop-portal-gtk x11-apps strace phoc grim python3-pyatspi
    fonts-noto-cjk locales)
# KWin 6 (Debian 13) draws a window's icon, which is SVG, the game's and the icon theme's alike,
# only with Qt 6's SVG icon engine, which every Plasma 6 desktop has (and libqt6gui6 recommends);
# Debian 12 has no such package, and its KWin 5 brings Qt 5's.
if apt-cache show qt6-svg-plugins >/dev/null 2>&1; then
    TEST_PACKAGES+=(qt6-svg-plugins)
fi
# The build writes the book table of every language in po/: PyICU's collation of each language's
# names gives its starting board, gettext's msgfmt checks and compiles the translations, and writes
# them into the desktop entry and the metainfo, the latter by AppStream's ITS rules (appstream),
# and fontTools measures every caption in the captions' face.
BUILD_PACKAGES+=(python3-icu python3-fonttools gettext appstream)
# What scripts/windows.sh adds: the MinGW-w64 cross compiler (posix threads, as Qt needs), Wine,
# NSIS and zip, the icon's tools, dpkg-source for Qt's source, and the installer check's X tools.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 nsis zip librsvg2-bin icoutils dpkg-dev
    xvfb x11-utils x11-apps xdotool imagemagick)

# What scripts/release.sh adds: git, to know the commit it makes a release of, and what CPack's
# Debian package needs (dpkg-shlibdeps and file, for the libraries the game depends on); and what
# tests/packaging/release-check.sh adds: reprotest, which builds the release twice with a different
# environment, faketime for its changed clock, sudo for its other user, diffoscope to compare.
RELEASE_PACKAGES=(git dpkg-dev file)
RELEASE_CHECK_PACKAGES=(reprotest faketime sudo diffoscope-minimal)

# What scripts/web.sh adds for the web page: Debian's emscripten for the rules, fontTools (with
# Brotli for WOFF2) to cut the captions' font, rsvg-convert for the app icons, Python to serve the
# page, PyICU and gettext for the book tables as in the game's build; and what the page's tests
# drive: Debian's Chromium, and Node with npm for playwright-core and axe-core (see package.json).
WEB_PACKAGES=(cmake ninja-build emscripten fonttools python3-brotli librsvg2-bin fonts-dejavu-extra python3 python3-icu gettext)
WEB_TEST_PACKAGES=(chromium)
# A machine may have a Node of its own that brings its own npm, which Debian's npm would conflict
# with: Debian's Node and npm only where there is no npm at all.
if ! command -v npm >/dev/null 2>&1; then
    WEB_TEST_PACKAGES+=(nodejs npm)
fi

# Runs apt-get update through "$@" (sudo, or nothing as root). apt's DPkg::Lock::Timeout waits
# only for dpkg's lock, not for the package lists' that an update takes (apt 2.6 and 3.0 alike):
# while another apt holds that one (an update, unattended-upgrades), this waits for it, as long as
# the install below waits for dpkg's.
apt_update() {
    local err waited=0
    err=$(mktemp)
    until "$@" apt-get update -qq 2>"$err"; do
        if ! grep -q 'Could not get lock' "$err" || [ $waited -ge 600 ]; then
            cat "$err" >&2
            rm -f "$err"
            [ $waited -lt 600 ] || fail "another apt-get has held the package lists for $waited s: let it finish, then run this again"
            fail "apt-get update failed: check the network and /etc/apt/sources.list, then run this again"
        fi
        [ $waited -gt 0 ] || echo "bookorder: another apt is at work on the package lists ($(grep -o 'held by process.*' "$err" | head -n 1)): waiting for it" >&2
        sleep 5
        waited=$((waited + 5))
    done
    cat "$err" >&2
    rm -f "$err"
}

# Installs the packages of "$@" that are not installed yet: with apt-get as root, through sudo
# otherwise. Quick when nothing is missing.
ensure_packages() {
    command -v dpkg-query >/dev/null 2>&1 ||
        fail "dpkg-query not found: this set-up is for Debian 12 and 13. Install these by hand: $*"
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null 2>&1 ||
            fail "these packages are missing and installing them needs root: ${missing[*]}. Run this as root, or install sudo, or run: apt-get install ${missing[*]}"
        as_root=(sudo)
    fi
    echo "bookorder: installing ${missing[*]}"
    apt_update "${as_root[@]}"
    # No package installed here starts a service: the tests start the web servers themselves, on
    # ports of their own, and a stock nginx or Apache would hold port 80 of the machine from then
    # on. Debian's maintainer scripts ask policy-rc.d (invoke-rc.d and deb-systemd-invoke alike);
    # one the machine has already (a container's) is left as it is.
    local policy=/usr/sbin/policy-rc.d placed=0
    if [ ! -e "$policy" ]; then
        printf '#!/bin/sh\n# bookorder: no service starts while its packages install\nexit 101\n' |
            "${as_root[@]}" tee "$policy" >/dev/null && "${as_root[@]}" chmod 755 "$policy" && placed=1
    fi
    # Waits for another apt-get that holds the lock, rather than failing at once.
    local installed=0
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends \
        "${missing[@]}" >/dev/null && installed=1
    [ $placed = 0 ] || "${as_root[@]}" rm -f "$policy"
    [ $installed = 1 ] ||
        fail "could not install ${missing[*]}: see apt-get's message above, mend it and run this again"
    # Nor do the web servers start with the machine: their packages enable them under systemd.
    if [ -d /run/systemd/system ]; then
        for package in "${missing[@]}"; do
            case $package in
                nginx | apache2) "${as_root[@]}" systemctl disable --now --quiet "$package" || true ;;
            esac
        done
    fi
}

# Runs "$@" with the flags Debian builds its own packages with in the environment (CMake reads
# CXXFLAGS and LDFLAGS when it first configures a tree; build_tree configures it again where they
# have changed since):
# dpkg-buildflags with every hardening feature (the stack protector, fortified functions,
# read-only relocations, immediate binding; stack clash and control flow protection where dpkg
# knows them, as Debian 13's does). Debian 12's dpkg names neither of the last two, which its GCC
# offers: they are appended there. CMake does not read CPPFLAGS, where _FORTIFY_SOURCE is: it goes
# into CXXFLAGS, as debhelper puts it. dpkg-buildflags runs in the tree, whose folder its path
# map then takes out of the binaries, as -DBOOKORDER_REPRODUCIBLE=ON does.
with_debian_buildflags() {
    command -v dpkg-buildflags >/dev/null 2>&1 || fail "dpkg-buildflags not found: install dpkg-dev"
    local CXXFLAGS LDFLAGS cppflags append= flag
    debian_buildflag() {
        (cd "$ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_APPEND="${append# }" \
            dpkg-buildflags --get "$1") || { echo "bookorder: dpkg-buildflags --get $1 failed" >&2; return 1; }
    }
    CXXFLAGS=$(debian_buildflag CXXFLAGS) || return 1
    for flag in -fstack-clash-protection -fcf-protection; do
        [ "$flag" = -fcf-protection ] && [ "$(dpkg-architecture -qDEB_HOST_ARCH_CPU)" != amd64 ] && continue
        [[ " $CXXFLAGS " == *" $flag "* ]] || append+=" $flag"
    done
    CXXFLAGS=$(debian_buildflag CXXFLAGS) && cppflags=$(debian_buildflag CPPFLAGS) &&
        LDFLAGS=$(debian_buildflag LDFLAGS) || return 1
    CXXFLAGS+=" $cppflags"
    export CXXFLAGS LDFLAGS
    "$@"
}

# Configures the build tree "$1" (under the project's root) with the cache options that follow and
# builds it; later runs are incremental. Before the options: --emscripten configures it through
# emcmake, --windows-qt QT on the Qt for Windows in QT, --source FOLDER from another project than
# the game's (web/, the page's), and --target TARGET builds that alone.
# A tree is configured again where a cache option given differs from its cache, so that a tree
# another command configured otherwise (warnings allowed, say) is built as asked here; and where
# CXXFLAGS is set, with the environment's build flags, which CMake reads on a tree's first
# configure alone: a build/ from before the build flags changed is not built on without them.
build_tree() {
    local name=$1 tree=$ROOT/$1 source=$ROOT configure=(cmake) target=()
    shift
    while [ $# -gt 0 ]; do
        case $1 in
        --emscripten) configure=(emcmake cmake); shift ;;
        --windows-qt) configure=(qt_cmake "$2"); shift 2 ;;
        --source) source=$2; shift 2 ;;
        --target) target=(--target "$2"); shift 2 ;;
        *) break ;;
        esac
    done
    command -v c++ >/dev/null 2>&1 || fail "no C++ compiler found: install g++ (apt-get install g++)"
    local options=("$@")
    if [ -n "${CXXFLAGS+set}" ]; then
        options+=("-DCMAKE_CXX_FLAGS=$CXXFLAGS" "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS:-}"
            "-DCMAKE_SHARED_LINKER_FLAGS=${LDFLAGS:-}" "-DCMAKE_MODULE_LINKER_FLAGS=${LDFLAGS:-}")
    fi
    local cache=$tree/CMakeCache.txt option variable value changed=
    if [ -f "$cache" ]; then
        for option in "${options[@]}"; do
            [[ $option == -D*=* ]] || continue
            variable=${option#-D}
            value=${variable#*=}
            variable=${variable%%=*}
            variable=${variable%%:*}
            [ "$(sed -n "s/^$variable:[A-Z]*=//p" "$cache")" = "$value" ] || changed+=" $variable"
        done
        [ -z "$changed" ] || echo "bookorder: $name was configured with another$changed: configuring it again"
    fi
    if [ ! -f "$cache" ] || [ -n "$changed" ]; then
        "${configure[@]}" -S "$source" -B "$tree" -G Ninja "${options[@]}" >/dev/null ||
            fail "configuring $tree failed (see above); remove $tree and try again"
    fi
    cmake --build "$tree" "${target[@]}" || fail "the build in $tree failed (see above)"
}

# Stops unless the tree is its last commit, with nothing left uncommitted: "$1" says what is made of
# that commit or checks it. The tree may belong to another user (a build account, a copy): git is
# told that this one is meant.
require_committed_tree() {
    command -v git >/dev/null 2>&1 || fail "git not found: $1 (apt-get install git)"
    [ -z "$(git -c "safe.directory=$ROOT" -C "$ROOT" status --porcelain 2>&1)" ] ||
        fail "the tree has changes that are not committed: $1; commit or stash them first"
}

# Runs "$@" as step NAME ("$1") of the job that STEP_JOB names, its output in STEP_LOGS/NAME.log:
# a failure shows the end of the log and stops the job, naming the step and what STEP_LEAVES says
# a stop leaves, if anything.
run_step() {
    local name=$1 log
    shift
    log=$STEP_LOGS/$(printf '%s' "$name" | tr -c 'a-zA-Z0-9' '-').log
    echo "bookorder: $STEP_JOB: $name"
    "$@" >"$log" 2>&1 || {
        tail -n 60 "$log" >&2
        fail "$STEP_JOB stopped at: $name (the whole log is $log)${STEP_LEAVES:+; $STEP_LEAVES}"
    }
}

# Runs fresh-debian, which makes a brand-new Debian root, clones the last commit of the project
# into it and runs "$@" there: FRESH_DEBIAN names it, by default ../shared/tools/fresh-debian beside
# the project. It runs from the project's root, through bash: a copy may have lost its execute bit.
fresh_debian() {
    local tool=${FRESH_DEBIAN:-$ROOT/../shared/tools/fresh-debian}
    [ -f "$tool" ] || fail "fresh-debian not found at $tool: set FRESH_DEBIAN to it"
    (cd "$ROOT" && bash "$tool" "$@")
}

# The Qt for Windows that scripts/windows.sh builds from Debian's source of the host's Qt, whose
# moc, rcc and uic build the game: the two must be the same version. The host architecture's
# package is the one asked: where a cross build has installed qt6-base-dev for others beside it,
# dpkg-query would give each one's version, run together.
windows_qt_version() {
    dpkg-query -W -f='${Version}' "qt6-base-dev:$(dpkg --print-architecture)" ||
        fail "qt6-base-dev is not installed: install it (apt-get install qt6-base-dev)"
}
windows_qt_folder() {
    local version
    version=$(windows_qt_version) || exit 1
    echo "$ROOT/build-windows/qt-$version"
}

# Runs CMake "${@:2}" with the Qt for Windows in "$1", as its bin/qt-cmake does: that script takes
# its own folder from an unquoted `dirname $0`, and fails in a folder whose path has a space.
qt_cmake() {
    cmake "-DCMAKE_TOOLCHAIN_FILE=$1/lib/cmake/Qt6/qt.toolchain.cmake" "${@:2}"
}

# Installs the npm packages that package-lock.json pins, into node_modules/, when they are missing
# or the lock file has changed since.
ensure_node_modules() {
    local stamp=$ROOT/node_modules/.package-lock.json
    if [ -f "$stamp" ] && [ "$stamp" -nt "$ROOT/package-lock.json" ]; then
        return 0
    fi
    echo "bookorder: installing the page tests' npm packages (package-lock.json)"
    (cd "$ROOT" && npm ci --no-audit --no-fund --loglevel=error >/dev/null) ||
        fail "npm ci failed: check the network and npm's message above, then run this again"
}

# Outside a desktop session (CI, a virtual X server) Qt warns on every start without one.
ensure_runtime_dir() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        export XDG_RUNTIME_DIR=$ROOT/build/runtime
        mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    fi
}

# What the release's arm64 package adds (scripts/debian-package.sh arm64): the cross compiler,
# and the arm64 Qt beside this machine's through multiarch, whose libraries dpkg-shlibdeps finds
# the package's dependencies in.
ARM64_PACKAGES=(crossbuild-essential-arm64 qt6-base-dev:arm64)

# Lets apt install the packages of Debian's architecture "$1" beside this machine's own
# (multiarch), as root or through sudo; nothing to do where it already may.
ensure_architecture() {
    [ "$1" = "$(dpkg --print-architecture)" ] && return 0
    dpkg --print-foreign-architectures | grep -qx "$1" && return 0
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "bookorder: letting apt install packages of the $1 architecture (dpkg --add-architecture $1)"
    "${as_root[@]}" dpkg --add-architecture "$1" || fail "dpkg --add-architecture $1 failed: run it as root, then this again"
}
