#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the game on Debian's other machines, in a fresh Debian root (../shared/tools/fresh-debian,
# on a clean clone of the last commit) that installs their packages beside its own (multiarch):
# - arm64 (64-bit ARM, which Raspberry Pi OS 64-bit is): the Debian package, cross-built from the
#   release's source archive by dpkg-buildpackage -a arm64 with the cross build profile, as a user
#   who is not root and with no network, its build-time tests run under qemu-user; lintian
#   --pedantic on it; that package installed, and the game played on Xvfb under qemu-user by the
#   package's own test; and the release's arm64 package (scripts/debian-package.sh), judged by
#   lintian;
# - s390x (big-endian) under qemu-user, and i386 (32-bit long, pointers and size_t) as this
#   machine runs it: the tests of the rules alone (CTest's label rules), cross-built on
#   cmake/toolchains/.
# Usage: tests/packaging/cross-check.sh [--suite bookworm|trixie] [TARBALL]
# (TARBALL: the release's bookorder-<version>.tar.gz, which must be the last commit's; by default
# scripts/source-tarball.sh makes it. Needs root and debootstrap, as fresh-debian does.)
# BOOKORDER_JOBS=N sets the number of jobs the builds run (by default one a core).
#        tests/packaging/cross-check.sh --in-root SHA256 JOBS   (what runs inside the root)
source "$(dirname "${BASH_SOURCE[0]}")/freshroot.sh"

# --- Inside the root. Every stage's output is in /root/logs, which fresh-debian leaves for a look
# when the check fails.
in_root() {
    local expected=$1 jobs=$2 logs=$STEP_LOGS home=/home/builder
    local arch
    for arch in arm64 s390x i386; do
        ensure_architecture "$arch"
    done
    run_step apt-update apt-get update
    # Debian's packaging tools; each machine's cross compiler, with qemu-user to run its programs;
    # the Qt of the machines whose rules are tested (arm64's comes with the package's build
    # dependencies), and what writes the book tables on this machine for their builds; and what the
    # package's test plays the game with.
    run_step tools env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        dpkg-dev debhelper lintian file qemu-user crossbuild-essential-arm64 crossbuild-essential-s390x \
        crossbuild-essential-i386 qt6-base-dev:s390x qt6-base-dev:i386 "${ARM64_PACKAGES[@]}" python3-icu python3-fonttools gettext \
        appstream fonts-dejavu-extra \
        imagemagick man-db x11-apps xdotool xvfb
    echo "bookorder: cross check: qt6-base-dev installed for $(dpkg-query -W -f='${Architecture} ' 'qt6-base-dev:*')"
    local version tree
    unpack_release_source "$expected" "$home"

    # --- arm64: the Debian package, cross-built, its tests under qemu-user.
    run_step build-dependencies env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends \
        -a arm64 -P cross "$tree"
    run_step dpkg-buildpackage unshare --net runuser -u builder -- env HOME="$home" LC_ALL=C.UTF-8 \
        DEB_BUILD_OPTIONS="parallel=$jobs" sh -c 'cd "$1" && dpkg-buildpackage -a arm64 -Pcross -B --no-sign' sh "$tree"
    grep -E '^ *Start +[0-9]+: |Test +#[0-9]+: |tests passed|^Total Test time' "$logs/dpkg-buildpackage.log" | grep -v 'Start '
    grep -m 1 -o 'CMAKE_CROSSCOMPILING_EMULATOR=[^ ]*' "$logs/dpkg-buildpackage.log" | sed 's/^/bookorder: cross check: tests run with /'
    local full_version package changes
    full_version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
    package=$home/bookorder_${full_version}_arm64.deb
    changes=$home/bookorder_${full_version}_arm64.changes
    [ -f "$package" ] && [ -f "$changes" ] || fail "dpkg-buildpackage made no $(basename "$package") and $(basename "$changes")"
    echo "bookorder: cross check: built $(basename "$package"): $(dpkg-deb -f "$package" Architecture); the game is $(dpkg --fsys-tarfile "$package" | tar -xOf - ./usr/games/bookorder | file -b - | cut -d, -f1-2)"
    run_step lintian runuser -u builder -- lintian --pedantic --display-info --display-experimental --show-overrides \
        --fail-on none "$changes" "$package"
    cat "$logs/lintian.log"
    ! grep -qE '^[EWIPX]: ' "$logs/lintian.log" ||
        fail "lintian finds the tags above in the arm64 package, which the packaging neither fixes nor answers in an override"
    echo "bookorder: cross check: lintian: no tag on the arm64 package but the $(grep -c '^O: ' "$logs/lintian.log") overridden above"

    # The package installed as a user of an arm64 machine installs it, and played by its own test,
    # the game under qemu-user (the arm64 loader and C library of multiarch's libc6:arm64).
    run_step install env DEBIAN_FRONTEND=noninteractive apt-get install -y "$package"
    run_step plays-installed env EMULATOR=qemu-aarch64 "$tree/tests/packaging/plays-installed"
    cat "$logs/plays-installed.log"

    # The release's arm64 package, made of the source archive as scripts/release.sh makes it, and
    # lintian's verdict.
    local release=$home/release
    run_step release-package runuser -u builder -- env HOME="$home" LC_ALL=C.UTF-8 TZ=UTC CMAKE_BUILD_PARALLEL_LEVEL="$jobs" \
        SOURCE_DATE_EPOCH="$(git -C "$ROOT" log -1 --format=%ct)" "$tree/scripts/debian-package.sh" arm64 "$release/work" "$release"
    run_step release-lintian runuser -u builder -- lintian --pedantic --display-info --display-experimental --fail-on none \
        "$release/bookorder_${version}_arm64.deb"
    cat "$logs/release-lintian.log"
    ! grep -qE '^[EWIPXO]: ' "$logs/release-lintian.log" || fail "lintian finds the tags above in the release's arm64 package"
    echo "bookorder: cross check: lintian: no tag on the release's bookorder_${version}_arm64.deb"

    # --- s390x and i386: the rules' tests.
    local target toolchain build targets
    for target in s390x-linux-gnu i686-linux-gnu; do
        toolchain=$tree/cmake/toolchains/$target.cmake build=$home/rules-$target
        run_step "configure-$target" runuser -u builder -- cmake -S "$tree" -B "$build" -G Ninja "-DCMAKE_TOOLCHAIN_FILE=$toolchain" \
            -DBOOKORDER_WERROR=ON
        targets=$(ctest --test-dir "$build" -N -L '^rules$' | sed -n 's/^ *Test *#[0-9]*: //p')
        [ -n "$targets" ] || fail "CTest lists no test labelled rules in $build"
        # shellcheck disable=SC2086 # one target a word
        run_step "build-$target" runuser -u builder -- cmake --build "$build" -j "$jobs" --target $targets
        run_step "rules-tests-$target" runuser -u builder -- ctest --test-dir "$build" -L '^rules$' --output-on-failure
        echo "bookorder: cross check: $target: $(file -b "$build/tests/rules/$(echo "$targets" | head -n 1)" | cut -d, -f1-2)"
        grep -E 'Test +#|tests passed' "$logs/rules-tests-$target.log"
    done
    echo "bookorder: cross check: passed on Debian $(cat /etc/debian_version)"
}

run_root_check "cross check" tests/packaging/cross-check.sh "$@"
