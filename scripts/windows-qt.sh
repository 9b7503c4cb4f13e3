#!/usr/bin/env bash
# Finds Qt for Windows (qtbase 6.4.2 cross-built with MinGW-w64) and prints
# its prefix. Looks at $WURLO_WINDOWS_QT first, a prefix folder or a tarball
# of one (unpacked once into the cache folder below), then at the cache
# folder, which scripts/build-qt-mingw.sh fills when run without arguments.
# Exit status 0: found; 2: none here (one line on stderr says how to get it);
# 1: $WURLO_WINDOWS_QT names something that is no such prefix.
set -euo pipefail
cache="${XDG_CACHE_HOME:-$HOME/.cache}/wurlo"
default="$cache/qt-6.4.2-mingw64"

is_prefix() {
  [ -f "$1/lib/cmake/Qt6/qt.toolchain.cmake" ] && [ -f "$1/mingw-w64.cmake" ]
}

# Unpacks the tarball into the cache, unless the copy there came from the
# same bytes. Beside it, so the move into place is one rename; under a lock,
# as two builds may start at once.
unpack() {
  local tarball=$1 sum
  sum=$(sha256sum "$tarball" | cut -d' ' -f1)
  mkdir -p "$cache"
  exec 9>"$cache/.lock"
  flock 9
  if [ "$(cat "$default/.unpacked-from" 2>/dev/null)" != "$sum" ] || ! is_prefix "$default"; then
    local tmp
    tmp=$(mktemp -d "$cache/.unpacking.XXXXXX")
    tar -C "$tmp" -xJf "$tarball"
    local top
    top=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d)
    if [ "$(printf '%s\n' "$top" | wc -l)" -ne 1 ] || ! is_prefix "$top"; then
      rm -rf "$tmp"
      echo "WURLO_WINDOWS_QT: $tarball holds no Qt prefix (one folder with lib/cmake/Qt6 and mingw-w64.cmake)" >&2
      exit 1
    fi
    echo "$sum" >"$top/.unpacked-from"
    rm -rf "$default"
    mv "$top" "$default"
    rm -rf "$tmp"
  fi
  exec 9>&-
}

if [ -n "${WURLO_WINDOWS_QT:-}" ]; then
  if [ -d "$WURLO_WINDOWS_QT" ]; then
    if ! is_prefix "$WURLO_WINDOWS_QT"; then
      echo "WURLO_WINDOWS_QT: $WURLO_WINDOWS_QT is no Qt prefix (no lib/cmake/Qt6/qt.toolchain.cmake or mingw-w64.cmake)" >&2
      exit 1
    fi
    realpath "$WURLO_WINDOWS_QT"
    exit 0
  fi
  if [ -f "$WURLO_WINDOWS_QT" ]; then
    unpack "$WURLO_WINDOWS_QT"
    echo "$default"
    exit 0
  fi
  echo "WURLO_WINDOWS_QT: $WURLO_WINDOWS_QT does not exist" >&2
  exit 1
fi
if is_prefix "$default"; then
  echo "$default"
  exit 0
fi
echo "No Qt for Windows here: set WURLO_WINDOWS_QT to a prefix or its tarball, or run scripts/build-qt-mingw.sh (about 35 min) to make one in $default." >&2
exit 2
