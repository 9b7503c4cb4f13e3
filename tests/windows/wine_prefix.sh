#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests start from, once a run: a fresh
# prefix takes Wine about 15 s, a copy of this one well under a second. Each
# test copies it (wine-session.sh), so no test sees another's traces.
#
#   wine_prefix.sh FOLDER
set -euo pipefail
prefix="$1"
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
export WINEPREFIX="$prefix" WINEDEBUG=-all
# No download prompts for .NET and the HTML engine, and no menu entries or
# file types on the machine running the tests: winemenubuilder would copy
# every Start-menu entry the installer makes into the desktop's menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Nothing of the prefix's making lands in the real home folder.
export HOME="$prefix.home"
mkdir -p "$HOME"
trap 'rm -rf "$HOME"' EXIT
unset DISPLAY WAYLAND_DISPLAY

wine wineboot --init >/dev/null 2>&1
# The same for every program run in a copy: sound through ALSA, whose
# default device a test can point at a file, and no menu builder.
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d '' /f >/dev/null 2>&1
wineserver -w
[ -f "$prefix/system.reg" ] || { echo "wine made no prefix in $prefix" >&2; exit 1; }
grep -q '"Audio"="alsa"' "$prefix/user.reg" || { echo "the prefix's audio driver was not set" >&2; exit 1; }
