#!/usr/bin/env bash
# Makes one Windows package with CPack in the build folder, unless the one
# there is newer than everything it is made of (scripts/windows.sh has just
# made it): the tests then check the very file a player gets.
#
#   package.sh CPACK GENERATOR PACKAGE INPUT...
set -euo pipefail
cpack="$1" generator="$2" package="$3"
shift 3
if [ -f "$package" ]; then
  newer=""
  for input in "$@"; do
    newer+="$(find "$input" -newer "$package" -print -quit)"
  done
  if [ -z "$newer" ]; then
    echo "$(basename "$package") is newer than the build: kept"
    exit 0
  fi
fi
# As scripts/windows.sh makes them: under a UTF-8 locale.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
"$cpack" -G "$generator"
