#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every test: first the normal build with its lint,
# validation and package checks, then the game's code again under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run. The web page is built first, so that
# its tests in Chromium run with the rest. Usage: scripts/test.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
"$ROOT/scripts/web.sh" --build-only

# Widget tests need no display: Qt draws them off screen.
export QT_QPA_PLATFORM=offscreen
# Each test makes its own displays and buses, and none may reach the player's session: neither
# through its variables nor through what they default to in its runtime directory (Wayland's
# wayland-0, the user's D-Bus at bus). A runtime directory of the run's own, short, as the
# compositors' socket paths must be.
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET DBUS_SESSION_BUS_ADDRESS
XDG_RUNTIME_DIR=$(mktemp -d /tmp/bookorder-runtime.XXXXXX)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
jobs=$(nproc)

# The package the README installs from build/ is built as Debian builds its own.
with_debian_buildflags build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOOKORDER_WERROR=ON
ctest --test-dir "$ROOT/build" --output-on-failure -j "$jobs"

echo "bookorder: the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
build_tree build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOOKORDER_WERROR=ON -DBOOKORDER_SANITIZE=ON
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir "$ROOT/build-sanitize" --output-on-failure -j "$jobs" --label-exclude 'files|page'
