#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the release's source archive, bookorder-<version>.tar.gz, of the committed tree at HEAD into
# OUT_DIR (by default the current folder) and prints its path: the tree as `git archive` makes
# it, in a folder bookorder-<version>/, every member dated by the commit and with the same mode
# whatever the builder's git settings, compressed with gzip -n (no name, no time of its own). The
# same bytes from any clone of the commit, on the same Debian release.
# Usage: scripts/source-tarball.sh [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-.}
[ -d "$out" ] || { echo "bookorder: $out is not a folder" >&2; exit 1; }
# The tree may belong to another user (a build account, a copy): git is told that this one is meant.
git_=(git -c "safe.directory=$root" -C "$root")
version=$("${git_[@]}" show HEAD:CMakeLists.txt | sed -n 's/^project(BookOrder VERSION \([0-9.]*\) .*/\1/p')
[ -n "$version" ] || { echo "bookorder: cannot read the version from the project() line of CMakeLists.txt" >&2; exit 1; }
tarball=$(cd "$out" && pwd)/bookorder-$version.tar.gz
# tar.umask and the line ends are the builder's git settings otherwise; pipefail catches a failed archive.
"${git_[@]}" -c tar.umask=022 -c core.autocrlf=false archive --format=tar --prefix="bookorder-$version/" HEAD |
    gzip -9 -n >"$tarball.part.$$"
mv "$tarball.part.$$" "$tarball"
echo "$tarball"
