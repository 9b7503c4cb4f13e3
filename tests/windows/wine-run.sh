#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs a cross-built program under
# Wine in a fresh copy of the build's Wine prefix, with the Qt and MinGW
# DLLs on its path, and removes the copy afterwards, whatever happened.
# wine-run.sh TEMPLATE QT_PREFIX RUNTIME_DIRS -- PROGRAM [ARGUMENTS...]
# RUNTIME_DIRS is a colon-separated list of folders.
set -euo pipefail
template=$1 qt=$2 runtime=$3
shift 3
[ "${1:-}" = -- ] && shift
if [ ! -f "$template/.ready" ]; then
  echo "wine-run.sh: no Wine prefix at $template; build the target wine_prefix" >&2
  exit 1
fi
WINEPREFIX=$(mktemp -d "${WURLO_WINE_TMP:-${TMPDIR:-/tmp}/wurlo-wine-}XXXXXX")
export WINEPREFIX
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
cp -a "$template/." "$WINEPREFIX/"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
path="Z:$qt/bin"
IFS=: read -ra dirs <<<"$runtime"
for d in "${dirs[@]}"; do path+=";Z:$d"; done
export WINEPATH=$path
# Qt's offscreen platform on Windows takes its fonts from one folder only:
# the faces the game's texts are set in on Linux, so the pictures compare.
export QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-Z:/usr/share/fonts/truetype/liberation}
# Wine keeps the host's QT_* variables from Windows programs, and hands on
# WINEQT_* ones as QT_*: how CTest's QT_QPA_PLATFORM=offscreen gets there.
while IFS= read -r name; do
  export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=wine
set +e
"$wine64" "$@"
rc=$?
set -e
exit $rc
