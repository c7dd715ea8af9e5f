#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows test program under Wine for CTest, as CTest runs a Linux one: in the given Wine
# prefix, with Qt's and MinGW-w64's DLL folders on the search path, Qt's variables passed on and
# Qt's messages on the terminal.
# Usage: tests/windows/wine-test.sh WINEPREFIX DLL_FOLDERS PROGRAM.exe [ARGUMENTS...], where
# DLL_FOLDERS are Linux paths joined by ':'.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 WINEPREFIX DLL_FOLDERS PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }
export WINEPREFIX=$1
dll_folders=$2
shift 2

# Wine sees the Linux root as drive Z:.
WINEPATH=
IFS=: read -ra folders <<<"$dll_folders"
for folder in "${folders[@]}"; do
    WINEPATH+="Z:${folder//\//\\};"
done
export WINEPATH

# Wine keeps the Linux side's QT_ variables from Windows programs, so that a Linux desktop's Qt
# settings cannot reach them; spelt WINEQT_ they pass, as QT_.
while IFS= read -r variable; do
    export "WINE$variable=${!variable}"
done < <(compgen -e | grep '^QT_' || true)
# With no console, Qt writes its messages to the debugger channel, which nobody reads here.
export WINEQT_FORCE_STDERR_LOGGING=1
# The offscreen platform reads fonts from a folder: the Windows one, where no DejaVu is.
export WINEQT_QPA_FONTDIR=${WINEQT_QPA_FONTDIR:-'C:\windows\Fonts'}
export WINEDEBUG=${WINEDEBUG:--all}
# Should the prefix be new: no .NET or browser engine to offer, no menus to make.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
exec wine "$@"
