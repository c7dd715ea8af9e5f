#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and starts the game. Usage: scripts/play.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}"
# The same tree as scripts/test.sh's, built as Debian builds its own packages, and kept with
# warnings as errors as the test command has it, so that neither builds the game again after the
# other. A compiler newer than ours may warn where ours does not: a player still plays, on a
# build with warnings allowed, which the test command turns back.
werror=$(sed -n 's/^BOOKORDER_WERROR:BOOL=//p' "$ROOT/build/CMakeCache.txt" 2>/dev/null) || true
werror=${werror:-ON}
if [ "$werror" = ON ] &&
    ! (with_debian_buildflags build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOOKORDER_WERROR=ON); then
    echo "bookorder: the build stopped at a warning or an error: building again with warnings allowed"
    werror=OFF
fi
[ "$werror" = ON ] || with_debian_buildflags build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOOKORDER_WERROR=OFF

# With no display to open the window on, the game says so itself and exits 1.
exec "$ROOT/build/app/bookorder" "$@"
