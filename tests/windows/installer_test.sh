#!/usr/bin/env bash
# The installer in a fresh Wine prefix, silently (/S), as an administrator
# deploying it would run it: the program in Program Files, its Start-menu
# entry, its entry among the installed apps. The game started from that
# entry keeps its settings in %APPDATA%\Wurlo and nowhere else. The silent
# uninstaller then leaves nothing of the installation behind, and keeps the
# player's settings and best score.
#
#   installer_test.sh SETUP VERSION
setup="$1" version="$2"
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"
# Windows in English, whatever the machine's locale: the installer's
# language page then chooses English.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

new_prefix
start_display 1024x768
c="$(drive_c)"
program="$c/Program Files/Wurlo"
entry="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Wurlo.lnk"
key_path='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Wurlo'
# The uninstall entry as Wine keeps it in its registry file.
uninstall_entry() {
  wineserver -w  # the registry reaches its file when Wine stops
  awk '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Wurlo\]/ {on = 1; next}
       /^\[/ {on = 0} on && /^"/' "$WINEPREFIX/system.reg"
}

# What a shortcut (.lnk) holds, after the shell link format: the program's
# path, the working folder and the arguments. Sets link_target, link_dir and
# link_args.
u16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
bytes() { dd if="$1" bs=1 skip="$2" count="$3" 2>/dev/null; }  # bytes FILE OFFSET COUNT
read_link() {  # read_link FILE
  local f="$1" flags offset size base count text bit
  flags="$(u32 "$f" 20)"
  offset=76
  if ((flags & 0x1)); then offset=$((offset + 2 + $(u16 "$f" $offset))); fi  # the item id list
  link_target="" link_dir="" link_args=""
  if ((flags & 0x2)); then  # link info: the target's local path, NUL-terminated
    size="$(u32 "$f" $offset)"
    base="$(u32 "$f" $((offset + 16)))"
    link_target="$(bytes "$f" $((offset + base)) $((size - base)) | tr '\0' '\n' | sed -n 1p)"
    offset=$((offset + size))
  fi
  # Then counted strings, UTF-16 where the unicode flag (0x80) is set (some
  # writers count a closing NUL too):
  # name, relative path, working folder, arguments, icon.
  for bit in 4 8 16 32 64; do
    ((flags & bit)) || continue
    count="$(u16 "$f" $offset)"
    if ((flags & 0x80)); then
      text="$(bytes "$f" $((offset + 2)) $((2 * count)) | iconv -f UTF-16LE -t UTF-8 | tr -d '\0')"
      offset=$((offset + 2 + 2 * count))
    else
      text="$(bytes "$f" $((offset + 2)) "$count" | tr -d '\0')"
      offset=$((offset + 2 + count))
    fi
    case $bit in
      16) link_dir="$text" ;;
      32) link_args="$text" ;;
    esac
  done
}

cp "$setup" "$work/setup.exe"
wine "$work/setup.exe" /S >"$work/game.log" 2>&1 || die "the installer failed with status $?"
wineserver -w

files="$(cd "$program" 2>/dev/null && find . -type f | sed 's#^\./##' | LC_ALL=C sort)"
# What the zip ships, and the uninstaller.
expected="$( (cat "$(dirname "${BASH_SOURCE[0]}")/shipped-files.txt"; echo Uninstall.exe) | LC_ALL=C sort)"
[ "$files" = "$expected" ] || fail "Program Files\\Wurlo holds: $(echo $files)"
[ -f "$entry" ] || die "no Start-menu entry Wurlo.lnk"
registered="$(uninstall_entry)"
for want in '"DisplayName"="Wurlo"' "\"DisplayVersion\"=\"$version\"" '"Publisher"="Telvikon"' \
            '"DisplayIcon"="C:\\Program Files\\Wurlo\\wurlo.exe,0"' \
            '"UninstallString"="\"C:\\Program Files\\Wurlo\\Uninstall.exe\""'; do
  grep -qxF "$want" <<<"$registered" || fail "the uninstall entry lacks $want"
done

# Started as the Start menu starts it: the entry's program, with the entry's
# arguments, in the entry's working folder.
read_link "$entry"
note "the Start-menu entry runs $link_target $link_args in $link_dir"
[ "$link_target" = 'C:\Program Files\Wurlo\wurlo.exe' ] || fail "the Start-menu entry runs $link_target"
# The installer's language page chose English, the installer's language.
[ "$link_args" = "--user-data --lang en" ] || fail "the Start-menu entry passes \"$link_args\", not --user-data --lang en"
started="$(realpath "$(winepath -u "$link_dir" 2>/dev/null)")"
[ -d "$started" ] || die "the entry's working folder $link_dir does not exist"
start_program "$started" "$link_target" $link_args
splash="$(find_window "Telvikon - Wurlo" 90)"
[ -n "$splash" ] || die "the Start-menu entry started no game within 90 s"
close_splash "$splash"
click_red_key "$main"
wait_exit 20
[ "$exit_status" = 0 ] || fail "the game from the Start menu ended with status $exit_status"
wineserver -w

appdata="$(ls -d "$c"/users/*/AppData/Roaming | head -n1)"
[ -f "$appdata/Wurlo/wurlo.ini" ] || fail "no wurlo.ini in %APPDATA%\\Wurlo"
# The five lines, and English, as the entry asked.
printf '1\r\n125\r\n0\r\n327\r\n167\r\n0\r\nlanguage=en\r\n' >"$work/expected.ini"
cmp -s "$work/expected.ini" "$appdata/Wurlo/wurlo.ini" || fail "%APPDATA%\\Wurlo\\wurlo.ini is not the lines expected"
elsewhere="$(find "$c" "$started" -iname wurlo.ini -not -path "$appdata/Wurlo/*")"
[ -z "$elsewhere" ] || fail "settings written elsewhere too: $elsewhere"

# Uninstalled silently: the uninstaller copies itself away and returns at
# once; Wine is done when all its programs are.
wine "$program/Uninstall.exe" /S >>"$work/game.log" 2>&1 || fail "the uninstaller failed with status $?"
wineserver -w
[ ! -e "$program" ] || fail "left in Program Files: $(cd "$program" && find . | tr '\n' ' ')"
[ ! -e "$entry" ] || fail "the Start-menu entry stayed"
[ -z "$(uninstall_entry)" ] || fail "the uninstall entry stayed in the registry"
grep -q 'Uninstall\\\\Wurlo\]' "$WINEPREFIX/system.reg" && fail "the uninstall key stayed in the registry"
[ -f "$appdata/Wurlo/wurlo.ini" ] || fail "uninstalling took the player's settings"
