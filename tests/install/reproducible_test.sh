#!/usr/bin/env bash
# Builds the packages a second time, from a copy of the sources in another
# folder, and compares them byte for byte with the first build's: the .deb,
# or the Windows zip and installer with their SHA256SUMS. The second build
# reuses the first one's objects where source and flags are the same
# (reuse-objects.sh); everything that may add a time stamp or a path (the
# resources, linking, stripping, packing) runs anew, and under the strictest
# umask (077), which must change no mode in the packages. Where they differ,
# diffoscope shows how. Then no shipped file may name either build's folders.
#
#   reproducible_test.sh linux|windows SOURCE FIRST_BUILD EPOCH
set -uo pipefail
kind="$1" source="$(cd "$2" && pwd)" first="$(cd "$3" && pwd)" epoch="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d /tmp/wurlo-reproduce.XXXXXX)"
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
trap 'rm -rf "$work"' EXIT

# The sources as a checkout has them, without build folders.
mkdir -p "$work/src"
if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$source" ]; then
  (cd "$source" && git ls-files -z -c -o --exclude-standard | tar --null -T - -cf -) | tar -x -C "$work/src"
else
  (cd "$source" && tar --exclude='./build*' -cf - .) | tar -x -C "$work/src"
fi

second="$work/src/build-again"
export SOURCE_DATE_EPOCH="$epoch"
export CMAKE_CXX_COMPILER_LAUNCHER="$here/reuse-objects.sh"
export WURLO_REUSE_MAP="$second=$first:$work/src=$source" WURLO_REUSE_LOG="$work/compiled"
unset WURLO_SIGN_PFX WURLO_SIGN_PASSWORD WURLO_SIGN_TIMESTAMP_URL CCACHE_DISABLE
log="$work/second-build.log"
mkdir -p "$work/a" "$work/b"
started=$SECONDS
case "$kind" in
  linux)
    (umask 022 && cpack --config "$first/CPackConfig.cmake" -G DEB -B "$work/a") >"$work/first-cpack.log" 2>&1 \
      || { cat "$work/first-cpack.log" >&2; fail "cpack -G DEB in the first build"; exit 1; }
    (umask 077 && cmake -S "$work/src" -B "$second" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWURLO_TESTS=OFF -DWURLO_BENCH=OFF &&
      cmake --build "$second" -j"$(nproc)" && cpack --config "$second/CPackConfig.cmake" -G DEB -B "$work/b") >"$log" 2>&1 \
      || { tail -40 "$log" >&2; fail "the second build"; exit 1; }
    packages=("$(cd "$work/a" && ls *.deb)" SHA256SUMS)
    ;;
  windows)
    (umask 077 && WURLO_WINDOWS_BUILD_DIR="$second" "$work/src/scripts/windows.sh" -DWURLO_TESTS=OFF) >"$log" 2>&1 \
      || { tail -40 "$log" >&2; fail "the second build"; exit 1; }
    packages=("$(cd "$first" && ls wurlo-*-win64.zip)" "$(cd "$first" && ls wurlo-*-win64-setup.exe)" SHA256SUMS)
    for p in "${packages[@]}"; do cp "$first/$p" "$work/a/" && cp "$second/$p" "$work/b/"; done
    ;;
  *) echo "usage: $0 linux|windows SOURCE FIRST_BUILD EPOCH" >&2; exit 2 ;;
esac
echo "second build: $((SECONDS - started)) s, $(sort -u "$work/compiled" 2>/dev/null | grep -c .) sources compiled anew"

for p in "${packages[@]}"; do
  if [ ! -f "$work/a/$p" ] || [ ! -f "$work/b/$p" ]; then
    fail "$p: missing from a build"
  elif cmp -s "$work/a/$p" "$work/b/$p"; then
    echo "same bytes: $p ($(sha256sum <"$work/a/$p" | cut -c1-16)...)"
  else
    fail "$p differs between the two builds; diffoscope says:"
    # Headers, tables and listings; disassembling Qt's libraries would take
    # diffoscope many minutes and show nothing the headers do not.
    timeout 300 diffoscope --text - --exclude-command='.*--disassemble.*' --max-report-size 200000 \
      "$work/a/$p" "$work/b/$p" 2>&1 | head -150 >&2
  fi
done
(cd "$work/a" && sha256sum -c --quiet SHA256SUMS) || fail "sha256sum -c SHA256SUMS fails"

# No folder of either build in what ships.
unpacked="$work/unpacked"
mkdir -p "$unpacked"
case "$kind" in
  linux) dpkg-deb -x "$work/a/${packages[0]}" "$unpacked" ;;
  windows) unzip -q "$work/a/${packages[0]}" -d "$unpacked" ;;
esac
for folder in "$source" "$first" "$work"; do
  found="$(grep -rlaF "$folder" "$unpacked" || true)"
  [ -z "$found" ] || fail "shipped files name the build folder $folder: $found"
done
[ $status -eq 0 ] && echo "the second build in another folder gave the same bytes"
exit $status
