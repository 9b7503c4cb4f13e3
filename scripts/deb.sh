#!/usr/bin/env bash
# Makes the Debian package of a build, as `cpack -G DEB` in its folder does:
#   scripts/deb.sh [BUILD_DIR [CPACK_ARGUMENTS...]]      (./build by default)
# CPack's DEB generator cannot read a staged file whose path is not ASCII
# under a locale whose characters are not UTF-8, such as the C locale of a
# bare system ("Can't lstat"): there it runs under C.UTF-8, which every
# Debian has.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
[ $# -gt 0 ] && shift
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
cd "$build"
exec cpack -G DEB "$@"
