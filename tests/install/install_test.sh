#!/usr/bin/env bash
# install_test.sh BUILD_DIR VERSION APP_ID ICON_SIZE...
# Installs the build into a temporary prefix and checks the tree as a desktop,
# a software centre and man would read it.
set -uo pipefail
build=$1 version=$2 id=$3
icon_sizes=("${@:4}")  # of the icon theme, from the build
[ ${#icon_sizes[@]} -gt 0 ] || { echo "FAIL: no icon sizes given" >&2; exit 1; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install" >&2; exit 1; }

# Exactly these files, nothing of the tests or benchmarks.
expected=(
  bin/wurlo
  share/applications/$id.desktop
  share/doc/wurlo/copyright
  share/man/man6/wurlo.6.gz
  share/metainfo/$id.metainfo.xml
)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) \
  || fail "installed files differ from the list above (< expected, > installed)"

# The binary, and the version it reports.
[ -x "$prefix/bin/wurlo" ] || fail "bin/wurlo is not executable"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/wurlo" --version | head -n1)" = "Wurlo $version" ] \
  || fail "wurlo --version does not say Wurlo $version"

# The desktop entry: valid, and what the menu shows and runs.
desktop=$prefix/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
grep -Eq '^(error|warning):|: (error|warning):' <<<"$out" && fail "desktop-file-validate: $out"
for line in 'Name=Wurlo' 'Exec=wurlo --user-data' "Icon=$id" 'Categories=Game;ArcadeGame;' 'Type=Application'; do
  grep -qxF "$line" "$desktop" || fail "desktop entry lacks '$line'"
done
# German unless asked: English is an action of its own.
grep -qxF 'Actions=english;' "$desktop" || fail "desktop entry lacks the English action"
[ "$(grep -c -- '--lang' "$desktop")" = 1 ] && grep -qxF 'Exec=wurlo --user-data --lang en' "$desktop" \
  || fail "desktop entry: only the action 'Play in English' asks for --lang en"
for key in Comment 'Comment\[de\]' GenericName Keywords; do
  grep -Eq "^$key=." "$desktop" || fail "desktop entry lacks $key"
done

# Every icon size, each a PNG of its size.
for size in "${icon_sizes[@]}"; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "icon $size: $(file -b "$icon")"
done

# The metainfo: valid on its own and together with the tree, and complete.
metainfo=$prefix/share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) || fail "appstreamcli validate-tree: $out"
for pattern in "<id>$id</id>" '<description>' '<content_rating type="oars-1.1"' \
               "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" \
               "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
               '<lang percentage="100">de</lang>' '<lang percentage="100">en</lang>'; do
  grep -Eq "$pattern" "$metainfo" || fail "metainfo lacks $pattern"
done

# The man page: compressed, renders without a warning, names what it must.
man=$prefix/share/man/man6/wurlo.6.gz
gzip -t "$man" || fail "man page is no gzip file"
zcat "$man" | grep -q '^\.TH WURLO 6 ' || fail "man page is not wurlo(6)"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$man" 2>/dev/null)
for text in KEYS FILES OPTIONS wurlo.ini mampf.wav --user-data --data-dir XDG_DATA_HOME "Wurlo $version"; do
  grep -qF -- "$text" <<<"$page" || fail "man page lacks '$text'"
done

[ $status -eq 0 ] && echo "install tree under a temporary prefix: all checks passed"
exit $status
