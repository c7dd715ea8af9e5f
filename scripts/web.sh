#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the web page into build-web/site/ (a folder any static web
# server can serve as it is) and serves it on this machine.
# Usage: scripts/web.sh [--build-only] [--port N]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_only=0 port=8000
while [ $# -gt 0 ]; do
    case $1 in
        --build-only) build_only=1; shift ;;
        --port) [ $# -ge 2 ] || fail "--port needs a number"; port=$2; shift 2 ;;
        *) fail "unknown option '$1' (usage: scripts/web.sh [--build-only] [--port N])" ;;
    esac
done

ensure_packages "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
ensure_node_modules

# emscripten's own tools load Debian's Node modules (acorn), which a Node from elsewhere does not
# look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
build_tree build-web --emscripten --source "$ROOT/web" -DBOOKORDER_WERROR=ON
tree=$ROOT/build-web
echo "bookorder: the page is in $tree/site/"

[ $build_only = 1 ] && exit 0
echo "bookorder: serving it on this machine only; open the address below, Ctrl+C stops"
exec python3 "$ROOT/web/serve.py" --root "$tree/site" --port "$port"
