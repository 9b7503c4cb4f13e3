#!/usr/bin/env bash
# The installer and the uninstaller while the installed game runs, in a fresh
# Wine prefix: run silently (/S), each ends with a non-zero status (the
# uninstaller's copy of itself, which does the work) and changes nothing,
# neither a file nor the Start-menu entry nor the entry among the installed
# apps; run by a player, the installer asks first to close the game and goes
# on with Retry once it is closed; with the game closed, the uninstaller
# takes it all away. And an installation into a folder that holds another
# program's files is refused and writes nothing there.
#
#   installer_running_test.sh SETUP
setup="$1"
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"

new_prefix
start_display 1024x768
c="$(drive_c)"
# A folder without spaces: the uninstaller takes _?= only unquoted.
program="$c/Wurlo"
entry="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Wurlo.lnk"
key_path='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Wurlo'
cp "$setup" "$work/setup.exe"
refused() {  # refused WHAT PROGRAM ARGUMENTS...
  local what="$1" status=0
  shift
  wine "$@" >>"$work/game.log" 2>&1 || status=$?
  note "$what: status $status"
  [ $status -ne 0 ] || fail "$what ended with status 0"
}

# A folder of another program's: not a file of it is touched.
mkdir -p "$c/Spiele"
echo "another program's" >"$c/Spiele/README.txt"
refused "the installer into a folder of another program's" "$work/setup.exe" /S '/D=C:\Spiele'
[ "$(cd "$c/Spiele" && find . -mindepth 1)" = ./README.txt ] ||
  fail "the installer wrote into a folder of another program's: $(cd "$c/Spiele" && find . -mindepth 1 | tr '\n' ' ')"

wine "$work/setup.exe" /S '/D=C:\Wurlo' >>"$work/game.log" 2>&1 || die "the installer failed with status $?"
wineserver -w
start_program "$program" "$program/wurlo.exe" --user-data
splash="$(find_window "Telvikon - Wurlo" 90)"
[ -n "$splash" ] || die "the installed game showed no splash within 90 s"
close_splash "$splash"

# Every file's identity, size and change time, and the registry's entry:
# what either program would change. The registry is asked, as its file is
# written only when Wine ends.
installed() {
  find "$program" "$entry" -printf '%P %i %s %C@\n' | LC_ALL=C sort
  wine reg query "$key_path" 2>&1 | tr -d '\r'
}
before="$(installed)"
grep -q DisplayName <<<"$before" || die "no uninstall entry after installing"
refused "the installer, silent, while the game runs" "$work/setup.exe" /S '/D=C:\Wurlo'
# With _?= the uninstaller runs in place, as the copy of itself that it
# starts otherwise does, and ends with that one's status.
refused "the uninstaller, silent, while the game runs" "$program/Uninstall.exe" /S '_?=C:\Wurlo'
# As the entry among the installed apps runs it: it starts that copy (Un.exe)
# and returns at once.
wine "$program/Uninstall.exe" /S >>"$work/game.log" 2>&1 || fail "the uninstaller's start ended with status $?"
deadline=$((SECONDS + 30))
while [ -n "$(prefix_pids 'Un\.exe')" ]; do
  [ $SECONDS -lt $deadline ] || die "the uninstaller's copy of itself still runs after 30 s"
  sleep 0.2
done
[ "$(installed)" = "$before" ] ||
  fail "run while the game runs, they changed: $(diff <(echo "$before") <(installed) | tr '\n' ' ')"

# The installer as a player starts it: a message, not its first page, until
# the game is closed and the player chooses Retry (the default button).
start_program "$work" "$work/setup.exe" '/D=C:\Wurlo'
question="$(find_window "Wurlo Setup" 60)"
[ -n "$question" ] || die "no installer window within 60 s"
read -r _ _ width _ <<<"$(geometry "$question")"
[ "$width" -lt 450 ] || fail "the installer showed a window $width px wide while the game runs, not a message"
click_red_key "$main"
window_gone Wurlo 20 || die "the game did not end on the red key"
focus "$question"
key Return
pages=""
deadline=$((SECONDS + 30))
while [ -z "$pages" ] && [ $SECONDS -lt $deadline ]; do
  for id in $(xdotool search --onlyvisible --name '^Wurlo Setup$' 2>/dev/null); do
    read -r _ _ width _ <<<"$(geometry "$id")"
    [ "$width" -ge 450 ] && pages="$id"
  done
  sleep 0.2
done
[ -n "$pages" ] || fail "no installer pages after Retry with the game closed"

# Once the game is closed, the uninstaller takes it all away.
wine "$program/Uninstall.exe" /S '_?=C:\Wurlo' >>"$work/game.log" 2>&1 ||
  fail "the uninstaller with the game closed ended with status $?"
left="$(cd "$program" && find . -type f -not -name Uninstall.exe)"  # running in place, it stays
[ -z "$left" ] || fail "the uninstaller with the game closed left $(echo $left)"
if wine reg query "$key_path" >/dev/null 2>&1; then fail "the uninstaller with the game closed left its entry"; fi
