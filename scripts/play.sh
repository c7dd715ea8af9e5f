#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and starts the game. Usage: scripts/play.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}"
# The same tree as scripts/test.sh's, built as Debian builds its own packages.
with_debian_buildflags build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo

# With no display to open the window on, the game says so itself and exits 1.
exec "$ROOT/build/app/bookorder" "$@"
