#!/usr/bin/env bash
# Builds Wurlo with its tests and runs every test through CTest: unit,
# widget (offscreen) and end-to-end (each starts its own Xvfb). Needs no
# display and no sound device. Then the same again in a second build under
# AddressSanitizer and UndefinedBehaviorSanitizer, with a minute of fuzzing
# of the settings reader and the monkey's random input against that build.
# Last the Windows build, cross-compiled (scripts/windows.sh) and tested
# under Wine, where Qt for Windows is found (scripts/windows-qt.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh"

# CTest shows a test's output only when it fails: say why a test was skipped
# (GoogleTest's skips, and the scripts' own "skipped: ..." line).
say_skips() {
  awk '/: Skipped$/ {getline why; pending = 1}
       /^\[  SKIPPED \] / && pending {print "skipped: " $4 ": " why; pending = 0}
       /^skipped: / {print}' \
    Testing/Temporary/LastTest.log 2>/dev/null || true
}

"$here/scripts/build.sh" -DWURLO_TESTS=ON -DWURLO_BENCH=ON
(cd "${WURLO_BUILD_DIR:-$here/build}" && ctest --output-on-failure --timeout 300 -j2 -E '^(monkey)$' && say_skips)

# The sanitizer build: clang, which also brings libFuzzer. Leaks inside
# system libraries are suppressed by name in tests/sanitizer/lsan.supp; Qt's
# libraries keep no frame pointers, so only whole stacks show those names.
asan="${WURLO_ASAN_BUILD_DIR:-$here/build-asan}"
WURLO_BUILD_DIR="$asan" "$here/scripts/build.sh" -DWURLO_TESTS=ON -DWURLO_BENCH=OFF -DWURLO_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=clang++-14
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
(cd "$asan" && ctest --output-on-failure --timeout 300 -j2 && say_skips)
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

# The Windows part: skipped, in one line that says how to get the toolchain,
# where there is no Qt for Windows.
qt_status=0
qt_missing=$("$here/scripts/windows-qt.sh" 2>&1 >/dev/null) || qt_status=$?
if [ "$qt_status" -eq 2 ]; then
  echo "Windows part skipped. $qt_missing"
  exit 0
fi
"$here/scripts/windows.sh"
windows="${WURLO_WINDOWS_BUILD_DIR:-$here/build-windows}"
# The Windows program embeds the very pictures and sounds of the Linux one.
linux="${WURLO_BUILD_DIR:-$here/build}"
for f in "$windows"/assets/generated/*; do
  cmp "$f" "$linux/assets/generated/${f##*/}"
done
(cd "$windows" && ctest --output-on-failure --timeout 300 -j2 && say_skips)
