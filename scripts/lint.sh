#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Style and static checks on the project's own C++ files; run by CTest.
# Usage: scripts/lint.sh format | scripts/lint.sh tidy BUILD_DIR
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
[ ${#sources[@]} -gt 0 ] || { echo "lint: no C++ files found (is this a git checkout?)" >&2; exit 1; }

case "${1:-}" in
format)
    if ! clang-format --dry-run --Werror "${sources[@]}"; then
        echo "lint: the files above are not laid out as .clang-format says; fix with: clang-format -i \$(git ls-files '*.cpp' '*.h')" >&2
        exit 1
    fi
    ;;
tidy)
    build=${2:?usage: scripts/lint.sh tidy BUILD_DIR}
    [ -f "$build/compile_commands.json" ] || { echo "lint: $build/compile_commands.json is missing; configure the build first" >&2; exit 1; }
    mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep '\.cpp$')
    if ! printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>/dev/null; then
        echo "lint: clang-tidy found the faults above; mend them, or, where a check is wrong for this code, say why in .clang-tidy" >&2
        exit 1
    fi
    ;;
*)
    echo "usage: scripts/lint.sh format | scripts/lint.sh tidy BUILD_DIR" >&2
    exit 2
    ;;
esac
