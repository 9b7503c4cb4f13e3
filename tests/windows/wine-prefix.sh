#!/usr/bin/env bash
# Makes the Wine prefix that every test of the Windows build starts from a
# copy of: wine-prefix.sh FOLDER. Without a display, and without the offers
# to install Wine's .NET and HTML engines, which no test needs.
set -euo pipefail
dir=$1
rm -rf "$dir"
mkdir -p "$dir"
export WINEPREFIX=$dir WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
# Nothing of the prefix's making lands in the home folder of whoever builds.
HOME=$(mktemp -d)
export HOME
trap 'rm -rf "$HOME"' EXIT
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=wine
"$wine64" wineboot.exe --init >/dev/null 2>&1
# In every copy: sound through ALSA, whose default device a test can point
# at a file; and no menu builder, which would copy each Start-menu entry an
# installer makes into the desktop menus of the machine running the tests.
"$wine64" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
"$wine64" reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d '' /f >/dev/null 2>&1
# The registry reaches the disk when the server ends.
wineserver -w
touch "$dir/.ready"
