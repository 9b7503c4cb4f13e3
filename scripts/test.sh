#!/usr/bin/env bash
# Builds Wurlo with its tests and runs every test through CTest: unit,
# widget (offscreen) and end-to-end (each starts its own Xvfb). Needs no
# display and no sound device.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh"
"$here/scripts/build.sh" -DWURLO_TESTS=ON -DWURLO_BENCH=ON
cd "${WURLO_BUILD_DIR:-$here/build}"
ctest --output-on-failure --timeout 300 -j2
