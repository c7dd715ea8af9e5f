#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Usage: scripts/test.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" ${TEST_PACKAGES[@]+"${TEST_PACKAGES[@]}"}

# Widget tests need no display: Qt draws them off screen.
export QT_QPA_PLATFORM=offscreen
ensure_runtime_dir

build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOOKORDER_WERROR=ON
ctest --test-dir "$ROOT/build" --output-on-failure -j "$(nproc)"
