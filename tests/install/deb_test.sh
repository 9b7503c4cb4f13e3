#!/usr/bin/env bash
# deb_test.sh BUILD_DIR VERSION APP_ID ICON_SIZE...
# Builds the Debian package with CPack (scripts/deb.sh) and checks it: its
# files, its dependencies (and that this Debian has them), lintian, and that
# it installs into an empty root and removes without a trace.
set -uo pipefail
build=$1 version=$2 id=$3
icon_sizes=("${@:4}")  # of the icon theme, from the build
[ ${#icon_sizes[@]} -gt 0 ] || { echo "FAIL: no icon sizes given" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# Made as the README says, into a folder whose name is not ASCII, under the
# C locale (as a fresh Debian or a bare chroot has it).
out="$work/Pakete für Wurlo"
LC_ALL=C "$(dirname "${BASH_SOURCE[0]}")/../../scripts/deb.sh" "$build" -B "$out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; echo "FAIL: scripts/deb.sh" >&2; exit 1; }
deb=$out/wurlo_${version}-1_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$out" >&2; echo "FAIL: no $deb" >&2; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = wurlo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"

# Files: the install tree under /usr, the binary where Debian keeps games.
expected=(
  usr/games/wurlo
  usr/share/applications/$id.desktop
  usr/share/doc/wurlo/changelog.Debian.gz
  usr/share/doc/wurlo/copyright
  usr/share/man/man6/wurlo.6.gz
  usr/share/metainfo/$id.metainfo.xml
)
for size in "${icon_sizes[@]}"; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) \
     <(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort) \
  || fail "packaged files differ from the list above (< expected, > packaged)"

# Depends: the linked libraries found by dpkg-shlibdeps, plus the fonts and
# the sound library that are only loaded at run time; every one of them a package this Debian has in
# a version that satisfies it.
depends=$(field Depends)
for name in fonts-liberation libc6 libqt6core6 libqt6gui6 libqt6widgets6 libasound2; do
  grep -Eq "(^|, )$name( |,|$)" <<<"$depends" || fail "Depends lacks $name: $depends"
done
# Recommends: Qt's Wayland platform plugin, for a Wayland desktop without
# XWayland.
recommends=$(field Recommends)
for name in qt6-wayland; do
  grep -Eq "(^|, )$name( |,|$)" <<<"$recommends" || fail "Recommends lacks $name: $recommends"
done
IFS=',' read -ra relations <<<"$depends${recommends:+, $recommends}"
for relation in "${relations[@]}"; do
  read -r name op ver <<<"$(sed -E 's/^ *([^ ]+)( \(([<>=]+) ([^)]+)\))?.*/\1 \3 \4/' <<<"$relation")"
  have=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || { fail "dependency $name is not a package here"; continue; }
  if [ -n "$op" ]; then
    dpkg --compare-versions "$have" "$op" "$ver" || fail "dependency $name $op $ver: this Debian has $have"
  fi
done

# lintian: no errors (warnings and notes are printed for the reader).
lintian_out=$(lintian --no-cfg --fail-on none "$deb" 2>&1 | grep -v 'running with root privileges')
[ -z "$lintian_out" ] || echo "$lintian_out"
lintian --no-cfg --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

# The copyright file: machine-readable (Debian's copyright format), with
# nothing lintian finds in it, quoting the game's terms exactly as the about
# dialog and --version show them.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/wurlo/copyright >"$work/copyright"
[ "$(head -n1 "$work/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
  || fail "the copyright file is not machine-readable: $(head -n1 "$work/copyright")"
for field in Upstream-Name Files Copyright License; do
  grep -q "^$field: " "$work/copyright" || fail "the copyright file has no $field field"
done
! grep -i copyright <<<"$lintian_out" || fail "lintian finds fault with the copyright file"
terms=$(sed -n 's/.*kTerms = "\(.*\)";/\1/p' "$build/ui/version.h")
[ -n "$terms" ] || fail "no terms in $build/ui/version.h"
tr '\n' ' ' <"$work/copyright" | sed 's/  */ /g' | grep -qF "\"$terms\", as its about dialog says" \
  || fail "the copyright file does not quote the about dialog's \"$terms\""

# Installs into an empty root and removes cleanly.
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing and removing the package needs root"
else
  root=$work/root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" && touch "$root/var/lib/dpkg/status"
  # Its dependencies are checked above against this system; the empty root has none.
  dpkg --root="$root" --log=/dev/null --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 \
    || { cat "$work/dpkg.log" >&2; fail "dpkg -i"; }
  for f in "${expected[@]}"; do [ -f "$root/$f" ] || fail "not installed: $f"; done
  dpkg --root="$root" --log=/dev/null -r wurlo >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -r"; }
  left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/*')
  [ -z "$left" ] || fail "left after removal: $left"
fi

[ $status -eq 0 ] && echo "Debian package $(basename "$deb"): all checks passed"
exit $status
