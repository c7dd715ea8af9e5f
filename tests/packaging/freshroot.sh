# SPDX-License-Identifier: GPL-3.0-or-later
# What the checks that build the release's source in a fresh Debian root share (the distribution
# check and the cross check): the command line and the root around a check's in_root, and, inside
# the root, the release's source archive made of the clone and unpacked with its Debian packaging,
# for a builder who is not root. Sourced, not run.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

# Inside the root: the user "builder" who builds, the release's source archive made of this clone
# as scripts/release.sh makes it, which must have the checksum "$1", unpacked in "$2" with
# packaging/debian added as its debian/. Sets $version and $tree, the unpacked source.
unpack_release_source() {
    local expected=$1 home=$2 tarball
    # The builder must reach the root's files: a root made with mktemp -d is closed to other users.
    chmod 755 /
    useradd --create-home --shell /bin/bash builder
    cd "$home"
    tarball=$("$ROOT/scripts/source-tarball.sh" "$home") && chown builder: "$tarball" || fail "could not make the source archive"
    [ "$(sha256sum <"$tarball" | cut -d' ' -f1)" = "$expected" ] ||
        fail "the source archive made in the root ($(sha256sum <"$tarball" | cut -d' ' -f1)) is not the release's ($expected)"
    version=$(basename "$tarball" .tar.gz)
    version=${version#bookorder-}
    echo "bookorder: $STEP_JOB: $(basename "$tarball"), sha256 $expected, as the release's"
    as_builder sh -c 'cd "$1" && cp "bookorder-$2.tar.gz" "bookorder_$2.orig.tar.gz" && tar -xzf "bookorder_$2.orig.tar.gz" &&
        cp -R "bookorder-$2/packaging/debian" "bookorder-$2/debian"' sh "$home" "$version" ||
        fail "could not unpack the source archive and add packaging/debian"
    tree=$home/bookorder-$version
}

# "$@" as the builder, in the builder's home.
as_builder() {
    runuser -u builder -- env HOME=/home/builder LC_ALL=C.UTF-8 "$@"
}

# The whole check named "$1" (as its messages and its build folder are), the script "$2" (from the
# project's root), on the command line "${@:3}": [--suite bookworm|trixie] [TARBALL] outside, where
# it makes the release's source archive (or takes TARBALL's) and runs the script again in a fresh
# root made by fresh-debian, as --in-root SHA256 JOBS, which calls the script's in_root SHA256 JOBS
# with every step's log in /root/logs.
run_root_check() {
    local name=$1 script=$2
    shift 2
    STEP_JOB=$name STEP_LOGS=/root/logs STEP_LEAVES="fresh-debian keeps the root for a look"
    if [ "${1:-}" = --in-root ]; then
        [ $# = 3 ] || fail "usage: $script --in-root SHA256 JOBS"
        mkdir -p "$STEP_LOGS"
        in_root "$2" "$3"
        exit 0
    fi
    local suite=bookworm tarball= work sha log
    while [ $# -gt 0 ]; do
        case $1 in
        --suite) [ $# -ge 2 ] || fail "--suite needs bookworm or trixie"; suite=$2; shift 2 ;;
        -*) fail "unknown option '$1' (usage: $script [--suite bookworm|trixie] [TARBALL])" ;;
        *) tarball=$1; shift ;;
        esac
    done
    [ "$(id -u)" -eq 0 ] || fail "the $name needs root, for fresh-debian's chroot"
    require_committed_tree "the $name builds the last commit"
    ensure_packages debootstrap
    work=$ROOT/build-${name// /-}
    mkdir -p "$work"
    if [ -z "$tarball" ]; then
        tarball=$("$ROOT/scripts/source-tarball.sh" "$work") || fail "could not make the source archive"
    fi
    [ -f "$tarball" ] || fail "$tarball is not there"
    sha=$(sha256sum <"$tarball" | cut -d' ' -f1)
    log=$work/$suite.log
    echo "bookorder: $name on Debian $suite, of $(basename "$tarball") (the whole log is $log)"
    fresh_debian --suite "$suite" "$script --in-root $sha ${BOOKORDER_JOBS:-$(nproc)}" 2>&1 | tee "$log" ||
        fail "the $name on Debian $suite failed (see above and $log)"
}
