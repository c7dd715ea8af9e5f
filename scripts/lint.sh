#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Style and static checks on the project's own C++ files; run by CTest.
# Usage: scripts/lint.sh format | scripts/lint.sh tidy BUILD_DIR
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# One version on every machine, so that one tree gets one verdict: LLVM 19 is in Debian 12 and is
# Debian 13's own. Each release of clang-format lays some code out differently, and each release
# of clang-tidy brings new checks.
llvm=19
for tool in clang-format-$llvm clang-tidy-$llvm; do
    command -v $tool >/dev/null || { echo "lint: $tool not found; install it: apt-get install $tool" >&2; exit 1; }
done

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
[ ${#sources[@]} -gt 0 ] || { echo "lint: no C++ files found (is this a git checkout?)" >&2; exit 1; }

case "${1:-}" in
format)
    if ! clang-format-$llvm --dry-run --Werror "${sources[@]}"; then
        echo "lint: the files above are not laid out as .clang-format says; fix with: clang-format-$llvm -i \$(git ls-files '*.cpp' '*.h')" >&2
        exit 1
    fi
    ;;
tidy)
    build=${2:?usage: scripts/lint.sh tidy BUILD_DIR}
    [ -f "$build/compile_commands.json" ] || { echo "lint: $build/compile_commands.json is missing; configure the build first" >&2; exit 1; }
    mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep '\.cpp$')
    if ! printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy-$llvm -p "$build" --quiet 2>/dev/null; then
        echo "lint: clang-tidy found the faults above; mend them, or, where a check is wrong for this code, say why in .clang-tidy" >&2
        exit 1
    fi
    ;;
*)
    echo "usage: scripts/lint.sh format | scripts/lint.sh tidy BUILD_DIR" >&2
    exit 2
    ;;
esac
