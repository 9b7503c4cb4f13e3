#!/usr/bin/env bash
# Cross-builds Wurlo for 64-bit Windows into ./build-windows (or
# $WURLO_WINDOWS_BUILD_DIR) with MinGW-w64 and Qt for Windows, which
# scripts/windows-qt.sh finds, and makes the zip and the installer there.
# Extra arguments go to CMake's configure step. Exit status 2 without Qt
# for Windows (one line says how to get it).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${WURLO_WINDOWS_BUILD_DIR:-$here/build-windows}"
"$here/scripts/deps.sh" --windows
qt=$("$here/scripts/windows-qt.sh")
# With ccache as the compiler launcher: let it keep what it compiles against
# the precompiled headers too.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# Qt's toolchain file loads the cross toolchain file it was built with, from
# the prefix it was built for: name the one beside this copy.
# Optimised as the Linux build is, without its debug information: nobody
# debugs the Windows build here, and it would double the time to build it.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$qt/mingw-w64.cmake" -DQT_HOST_PATH=/usr \
  -DWURLO_BENCH=OFF "$@"
cmake --build "$build" -j"$(nproc)"
# makensis cannot take a path that is not ASCII under a locale that is not
# UTF-8, such as the C locale ("argv conversion failed"): C.UTF-8 there.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
(cd "$build" && cpack -G ZIP >/dev/null && cpack -G NSIS >/dev/null)
