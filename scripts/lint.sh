#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Style and static checks on the project's own C++ and JavaScript files; run by CTest.
# Usage: scripts/lint.sh format | scripts/lint.sh tidy BUILD_DIR PAGE_BUILD_DIR
#        | scripts/lint.sh eslint PAGE_BUILD_DIR
# (the desktop's build tree, and the web page's, configured by scripts/web.sh)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [ "${1:-}" = eslint ]; then
    page=${2:?usage: scripts/lint.sh eslint PAGE_BUILD_DIR}
    # Pinned by package-lock.json, with the rules in eslint.config.mjs.
    [ -x node_modules/.bin/eslint ] || { echo "lint: ESLint not found in node_modules/; install it: npm ci" >&2; exit 1; }
    # The page's script and worker as the build writes them, besides their sources.
    built=("$page/site/board.js" "$page/site/sw.js")
    for file in "${built[@]}"; do
        [ -f "$file" ] || { echo "lint: $file is missing; build the page first: scripts/web.sh --build-only" >&2; exit 1; }
    done
    mapfile -t scripts < <(git ls-files '*.js' '*.mjs')
    if ! node_modules/.bin/eslint --max-warnings 0 "${scripts[@]}" "${built[@]}"; then
        echo "lint: ESLint found the faults above; mend them, or, where a rule is wrong for a file, say why in eslint.config.mjs" >&2
        exit 1
    fi
    exit 0
fi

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
    build=${2:?usage: scripts/lint.sh tidy BUILD_DIR PAGE_BUILD_DIR}
    page=${3:?usage: scripts/lint.sh tidy BUILD_DIR PAGE_BUILD_DIR}
    for tree in "$build" "$page"; do
        [ -f "$tree/compile_commands.json" ] || { echo "lint: $tree/compile_commands.json is missing; configure that build first" >&2; exit 1; }
    done
    command -v em++ >/dev/null || { echo "lint: em++ not found; scripts/web.sh installs it" >&2; exit 1; }
    # The page's sources are compiled by emscripten, whose target and system headers em++ adds
    # itself: clang-tidy is told them.
    page_flags=()
    for flag in $(NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} em++ --cflags); do
        page_flags+=("--extra-arg=$flag")
    done
    mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep '\.cpp$' | grep -v '^web/')
    mapfile -t page_units < <(printf '%s\n' "${sources[@]}" | grep '^web/.*\.cpp$')
    if ! { printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy-$llvm -p "$build" --quiet 2>/dev/null &&
        printf '%s\n' "${page_units[@]}" |
        xargs -P "$(nproc)" -n 1 clang-tidy-$llvm -p "$page" "${page_flags[@]}" --quiet 2>/dev/null; }; then
        echo "lint: clang-tidy found the faults above; mend them, or, where a check is wrong for this code, say why in .clang-tidy" >&2
        exit 1
    fi
    ;;
*)
    echo "usage: scripts/lint.sh format | scripts/lint.sh tidy BUILD_DIR PAGE_BUILD_DIR | scripts/lint.sh eslint PAGE_BUILD_DIR" >&2
    exit 2
    ;;
esac
