#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that a distribution can package the game the standard way: in a fresh Debian root
# (../shared/tools/fresh-debian, on a clean clone of the last commit), the release's source archive
# is unpacked, packaging/debian is added as its debian/, and dpkg-buildpackage builds the source
# and binary packages as a user who is not root, with no network; lintian --pedantic must then
# find nothing on the .dsc, the .changes and the .deb that is not answered by an override with its
# reason, and autopkgtest (its null runner, inside the root) must pass the package's tests on the
# installed package.
# Usage: tests/packaging/distribution-check.sh [--suite bookworm|trixie] [TARBALL]
# (TARBALL: the release's bookorder-<version>.tar.gz, which must be the last commit's; by default
# scripts/source-tarball.sh makes it. Needs root and debootstrap, as fresh-debian does.)
# BOOKORDER_JOBS=N sets the number of jobs the build runs (by default one a core).
#        tests/packaging/distribution-check.sh --in-root SHA256 JOBS   (what runs inside the root)
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

# --- Inside the root: build, judge and test the package. Every step's output is in /root/logs,
# which fresh-debian leaves for a look when the check fails.
in_root() {
    local expected=$1 jobs=$2 logs=/root/logs home=/home/builder step_name
    mkdir -p "$logs"
    run_step() {
        step_name=$1
        shift
        echo "bookorder: distribution check: $step_name"
        "$@" >"$logs/$step_name.log" 2>&1 || {
            tail -n 60 "$logs/$step_name.log" >&2
            fail "the distribution check failed at: $step_name (the whole log is $logs/$step_name.log in the root)"
        }
    }
    # What the source archive's making needs (git is in the root), and Debian's packaging tools.
    run_step apt-update apt-get update
    run_step tools env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        dpkg-dev debhelper lintian autopkgtest
    # The builder must reach the root's files: a root made with mktemp -d is closed to other users.
    chmod 755 /
    useradd --create-home --shell /bin/bash builder
    cd "$home"
    as_builder() { runuser -u builder -- env HOME="$home" LC_ALL=C.UTF-8 "$@"; }

    # The release's source archive, made of this clone as scripts/release.sh makes it.
    local tarball version
    tarball=$("$ROOT/scripts/source-tarball.sh" "$home") && chown builder: "$tarball" || fail "could not make the source archive"
    [ "$(sha256sum <"$tarball" | cut -d' ' -f1)" = "$expected" ] ||
        fail "the source archive made in the root ($(sha256sum <"$tarball" | cut -d' ' -f1)) is not the release's ($expected)"
    version=$(basename "$tarball" .tar.gz)
    version=${version#bookorder-}
    echo "bookorder: distribution check: $(basename "$tarball"), sha256 $expected, as the release's"
    as_builder sh -c 'cd "$1" && cp "bookorder-$2.tar.gz" "bookorder_$2.orig.tar.gz" && tar -xzf "bookorder_$2.orig.tar.gz" &&
        cp -R "bookorder-$2/packaging/debian" "bookorder-$2/debian"' sh "$home" "$version" ||
        fail "could not unpack the source archive and add packaging/debian"
    local tree=$home/bookorder-$version
    # The packaging states the newest Debian policy, 4.7.2, which it meets, as Debian 13's lintian
    # asks. Debian 12's lintian knows policy up to 4.6.2 and warns of a newer one: where it is
    # older, the packaging states the newest it knows, which the package meets as well.
    local stated known
    stated=$(sed -n 's/^Standards-Version: *//p' "$tree/debian/control")
    known=$(perl -MJSON::PP -0777 -ne 'print map { "$_->{version}\n" } @{decode_json($_)->{releases}}' \
        /usr/share/lintian/data/debian-policy/releases.json | sort -V | tail -n 1 | cut -d. -f1-3)
    [ -n "$known" ] || fail "cannot read the newest Debian policy that lintian knows"
    if dpkg --compare-versions "$stated" gt "$known"; then
        as_builder sed -i "s/^Standards-Version: .*/Standards-Version: $known/" "$tree/debian/control"
        echo "bookorder: distribution check: Standards-Version $stated stated as $known, the newest policy this lintian knows"
    fi
    run_step build-dependencies env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends "$tree"

    # No network: the build must need nothing but the archive and the build dependencies.
    run_step dpkg-buildpackage unshare --net runuser -u builder -- env HOME="$home" LC_ALL=C.UTF-8 \
        DEB_BUILD_OPTIONS="parallel=$jobs" sh -c 'cd "$1" && dpkg-buildpackage --no-sign' sh "$tree"
    sed -n '/^[0-9]*% tests passed/,/^Total Test time/p' "$logs/dpkg-buildpackage.log"
    local package full_version changes
    full_version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
    changes=$home/bookorder_${full_version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes
    package=$home/bookorder_${full_version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
    [ -f "$changes" ] && [ -f "$package" ] || fail "dpkg-buildpackage made no $(basename "$changes") and $(basename "$package")"
    echo "bookorder: distribution check: built $(cd "$home" && ls ./*.dsc ./*.deb ./*.changes | sed 's|^\./||' | tr '\n' ' ')"

    # Debian's verdict at its most exacting: any tag it gives, error, warning, info, pedantic or
    # experimental, fails; what the packaging answers in an override is shown, marked O, with its
    # reason (N).
    run_step lintian as_builder lintian --pedantic --display-info --display-experimental --show-overrides --fail-on none \
        "$home/bookorder_$full_version.dsc" "$changes" "$package"
    cat "$logs/lintian.log"
    ! grep -qE '^[EWIPX]: ' "$logs/lintian.log" ||
        fail "lintian finds the tags above in the packages, which the packaging neither fixes nor answers in an override"
    echo "bookorder: distribution check: lintian: no tag but the $(grep -c '^O: ' "$logs/lintian.log") overridden above"

    # The package's own tests, on the package installed into this root.
    run_step autopkgtest autopkgtest "$changes" -- null
    grep -E '^plays-installed: ' "$logs/autopkgtest.log" | awk '!seen[$0]++'
    awk '/@@@@ summary/ { summary = 1; next } summary && /^[^ ]+ +(PASS|FAIL|SKIP|FLAKY)/' "$logs/autopkgtest.log"
    echo "bookorder: distribution check: passed on Debian $(cat /etc/debian_version)"
}

if [ "${1:-}" = --in-root ]; then
    [ $# = 3 ] || fail "usage: tests/packaging/distribution-check.sh --in-root SHA256 JOBS"
    in_root "$2" "$3"
    exit 0
fi

# --- Outside: the archive's checksum, then the root.
suite=bookworm tarball=
while [ $# -gt 0 ]; do
    case $1 in
    --suite) [ $# -ge 2 ] || fail "--suite needs bookworm or trixie"; suite=$2; shift 2 ;;
    -*) fail "unknown option '$1' (usage: tests/packaging/distribution-check.sh [--suite bookworm|trixie] [TARBALL])" ;;
    *) tarball=$1; shift ;;
    esac
done
fresh_debian=$ROOT/../shared/tools/fresh-debian
[ -f "$fresh_debian" ] || fail "$fresh_debian is not there: the check builds in a fresh Debian root made by it"
[ "$(id -u)" -eq 0 ] || fail "the check needs root, for fresh-debian's chroot"
command -v git >/dev/null 2>&1 || fail "git not found: the check builds a clone of the last commit (apt-get install git)"
[ -z "$(git -C "$ROOT" status --porcelain 2>&1)" ] ||
    fail "the tree has changes that are not committed: the check builds the last commit; commit or stash them first"
ensure_packages debootstrap
work=$ROOT/build-distribution-check
mkdir -p "$work"
if [ -z "$tarball" ]; then
    tarball=$("$ROOT/scripts/source-tarball.sh" "$work") || fail "could not make the source archive"
fi
[ -f "$tarball" ] || fail "$tarball is not there"
sha=$(sha256sum <"$tarball" | cut -d' ' -f1)
log=$work/$suite.log
echo "bookorder: distribution check on Debian $suite, of $(basename "$tarball") (the whole log is $log)"
# fresh-debian runs from the project's root, where it clones the last commit; CI's copy of it may
# have lost its execute bit.
(cd "$ROOT" && bash "$fresh_debian" --suite "$suite" "tests/packaging/distribution-check.sh --in-root $sha ${BOOKORDER_JOBS:-$(nproc)}") 2>&1 | tee "$log" ||
    fail "the distribution check on Debian $suite failed (see above and $log)"
