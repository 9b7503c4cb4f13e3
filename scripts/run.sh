#!/usr/bin/env bash
# Builds Wurlo and starts it. The game keeps its settings in wurlo.ini in
# the directory it is started from.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh"
"$here/scripts/build.sh" -DWURLO_TESTS=OFF -DWURLO_BENCH=OFF
exec "${WURLO_BUILD_DIR:-$here/build}/ui/wurlo"
