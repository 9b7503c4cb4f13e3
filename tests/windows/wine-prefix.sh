#!/usr/bin/env bash
# Makes the Wine prefix that every test of the Windows build starts from a
# copy of: wine-prefix.sh FOLDER. Without a display, and without the offers
# to install Wine's .NET and HTML engines, which no test needs.
set -euo pipefail
dir=$1
rm -rf "$dir"
mkdir -p "$dir"
export WINEPREFIX=$dir WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=wine
"$wine64" wineboot.exe --init >/dev/null 2>&1
# The registry reaches the disk when the server ends.
wineserver -w
touch "$dir/.ready"
