#!/usr/bin/env bash
# The zip a player unpacks: wurlo.exe with exactly what it loads beside it,
# nothing more and nothing missing, all of it stripped; and the program's
# own resources (icon, version, manifest) as Windows reads them.
#
#   zip_contents_test.sh ZIP VERSION ICO OBJDUMP WINDRES
set -euo pipefail
zip="$1" version="$2" ico="$3" objdump="$4" windres="$5"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

top="wurlo-$version-win64"
outside="$(unzip -Z1 "$zip" | grep -v "^$top/" || true)"
[ -z "$outside" ] || fail "files outside $top/: $outside"
unzip -q "$zip" -d "$work"
app="$work/$top"

# What ships, one file a line, as the installer test also reads it.
expected="$(cat "$here/shipped-files.txt")"
actual="$(cd "$app" && find . -type f | sed 's#^\./##' | LC_ALL=C sort)"
if [ "$actual" != "$(LC_ALL=C sort <<<"$expected")" ]; then
  fail "the zip holds other files than expected:"
  diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") | sed 's/^/  /' >&2 || true
fi

# The licences: the notice names every program and library shipped with the
# texts that cover it, each of them in licenses/; it names the very Qt that
# ships (the version resource of Qt6Core.dll) and says where its source is.
notice="$app/licenses/README.txt"
if [ -f "$notice" ]; then
  while IFS= read -r file; do
    case "$file" in *.exe|*.dll) ;; *) continue ;; esac
    line="$(awk -v f="$file" '$1 == f' "$notice")"
    [ -n "$line" ] || { fail "licenses/README.txt does not name $file"; continue; }
    texts="$(grep -oE '[A-Za-z0-9.-]+\.txt' <<<"$line" || true)"
    [ -n "$texts" ] || fail "licenses/README.txt names no licence for $file"
    for text in $texts; do
      [ -s "$app/licenses/$text" ] || fail "$file: licenses/$text is missing"
    done
  done <<<"$expected"
  qt="$("$windres" -i "$app/Qt6Core.dll" -O rc 2>/dev/null | sed -n 's/.*VALUE "FileVersion", "\([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p')"
  [ -n "$qt" ] || fail "Qt6Core.dll has no version resource"
  grep -q "Qt $qt " "$notice" || fail "licenses/README.txt does not name the shipped Qt $qt"
  for want in "qt6-base" "scripts/build-qt-mingw.sh" "linked dynamically" "replace them"; do
    grep -qF "$want" "$notice" || fail "licenses/README.txt does not say: $want"
  done
  grep -qF "Freeware: frei zum Weitergeben" "$app/licenses/Wurlo.txt" || fail "licenses/Wurlo.txt lacks the game's terms"
else
  fail "the zip carries no licenses/README.txt"
fi

# Whole outputs first: grep -q would end a pipe early, and pipefail count that.
imports() { "$objdump" -p "$1" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z'; }
is_windows() {
  case "$1" in api-ms-win-*|ext-ms-win-*) return 0 ;; esac
  grep -qx "$1" <(grep -v '^#' "$here/system-dlls.txt")
}
shipped="$(cd "$app" && ls *.dll | tr 'A-Z' 'a-z')"

# Stripped, and every import either shipped beside the program (where the
# loader looks first) or part of Windows.
while IFS= read -r pe; do
  name="${pe#"$app"/}"
  sections="$("$objdump" -h "$pe")"
  symbols="$("$objdump" -t "$pe")"
  ! grep -q ' \.debug_' <<<"$sections" || fail "$name carries debug sections"
  ! grep -q '^\[' <<<"$symbols" || fail "$name carries a symbol table"
  for dll in $(imports "$pe"); do
    grep -qx "$dll" <<<"$shipped" || is_windows "$dll" || fail "$name needs $dll, which is neither shipped nor part of Windows"
  done
done < <(find "$app" -type f -iname '*.exe' -o -type f -iname '*.dll')

# Nothing more: every DLL beside the program is loaded, by the program or
# by a library or plugin it loads.
needed=""
queue="wurlo.exe platforms/qwindows.dll styles/qwindowsvistastyle.dll"
while [ -n "$queue" ]; do
  set -- $queue
  file="$1"; shift; queue="$*"
  for dll in $(imports "$app/$file"); do
    if grep -qx "$dll" <<<"$shipped" && ! grep -qx "$dll" <<<"$needed"; then
      needed="$needed"$'\n'"$dll"
      queue="$queue $(cd "$app" && ls | grep -ix "$dll")"
    fi
  done
done
for dll in $shipped; do
  grep -qx "$dll" <<<"$needed" || fail "$dll is shipped but nothing loads it"
done

# A program of the graphical subsystem: no console window opens with it.
headers="$("$objdump" -p "$app/wurlo.exe")"
grep -q '^Subsystem.*(Windows GUI)' <<<"$headers" || fail "wurlo.exe is not a GUI program"

# The icon: every size of wurlo.ico, picture for picture.
if wrestool -x -t14 "$app/wurlo.exe" >"$work/exe.ico" 2>/dev/null && [ -s "$work/exe.ico" ]; then
  [ "$(icotool -l "$work/exe.ico")" = "$(icotool -l "$ico")" ] || fail "the icon's sizes differ from wurlo.ico: $(icotool -l "$work/exe.ico")"
  # Extracted under the same name, so that the pictures' names match too.
  mkdir -p "$work/a/pictures" "$work/b/pictures"
  cp "$work/exe.ico" "$work/a/wurlo.ico"
  cp "$ico" "$work/b/wurlo.ico"
  icotool -x -o "$work/a/pictures" "$work/a/wurlo.ico"
  icotool -x -o "$work/b/pictures" "$work/b/wurlo.ico"
  diff -r "$work/a/pictures" "$work/b/pictures" >/dev/null || fail "the icon's pictures differ from wurlo.ico"
else
  fail "wurlo.exe carries no icon"
fi

# The version resource, from project(VERSION).
rc="$("$windres" -i "$app/wurlo.exe" -O rc 2>/dev/null | sed -n '/VERSIONINFO/,$p')"
commas="${version//./, }"
for line in "FILEVERSION $commas" "PRODUCTVERSION $commas" 'VALUE "CompanyName", "Telvikon"' \
            'VALUE "ProductName", "Wurlo"' "VALUE \"FileVersion\", \"$version\"" \
            "VALUE \"ProductVersion\", \"$version\"" 'VALUE "FileDescription", "Wurlo"' \
            'VALUE "OriginalFilename", "wurlo.exe"'; do
  grep -qF "$line" <<<"$rc" || fail "the version resource lacks: $line"
done

# The manifest: per-monitor DPI awareness and the themed common controls.
manifest="$(wrestool -x --raw -t24 "$app/wurlo.exe" 2>/dev/null || true)"
for want in '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2' \
            'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
            "name=\"Telvikon.Wurlo\" version=\"$version\"" \
            '<requestedExecutionLevel level="asInvoker"'; do
  grep -qF "$want" <<<"$manifest" || fail "the manifest lacks: $want"
done

exit $failed
