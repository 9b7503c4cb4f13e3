#!/usr/bin/env bash
# The installer as a player runs it, page by page with the keyboard, into a
# fresh Wine prefix: Enter on each page's default button, and on the last
# page "Run Wurlo", ticked from the start, starts the game the way its
# Start-menu entry does: from Program Files, with --user-data, so its
# settings go to %APPDATA%\Wurlo. The page "Spielsprache / Game language"
# comes preselected in the installer's own language, which follows Windows'
# (here Wine's, from LANG): on a German one German, else English; Enter
# takes it, and the Start-menu entry and the finish page pass it as --lang.
#
#   installer_finish_test.sh SETUP [de|en]
setup="$1"
language="${2:-en}"
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"
# Wine takes Windows' language from the locale, which this machine need not
# have: it is built for this test alone (LOCPATH).
if [ "$language" = de ]; then locale=de_DE title="Installation von Wurlo"; else locale=en_US title="Wurlo Setup"; fi
mkdir -p "$work/locale"
localedef -i "$locale" -f UTF-8 "$work/locale/$locale.UTF-8" 2>/dev/null || die "localedef cannot make $locale.UTF-8"
export LOCPATH="$work/locale" LANG="$locale.UTF-8" LC_ALL="$locale.UTF-8"

new_prefix
start_display 1024x768
c="$(drive_c)"
cp "$setup" "$work/setup.exe"
start_program "$work" "$work/setup.exe"
[ -n "$(find_window "$title" 90)" ] || die "no installer window \"$title\" within 90 s"

# Welcome, terms, folder, language, installing (no default button until it is done),
# finish: Enter while the installer runs, until the game's splash shows.
splash=""
deadline=$((SECONDS + 120))
while [ -z "$splash" ]; do
  [ $SECONDS -ge $deadline ] && die "no game within 120 s of Enter on the installer's pages"
  kill -0 "$game_pid" 2>/dev/null && key Return  # while the installer runs
  splash="$(find_window "Telvikon - Wurlo" 2)"
done
wait_exit 20
[ "$exit_status" = 0 ] || fail "the installer ended with status $exit_status"

# The game's command line as Wine keeps it, of this test's prefix alone:
# other tests run games beside it.
pid="$(prefix_pids 'wurlo\.exe' | head -n1)"
game="$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null || true)"
note "started: $game"
[[ "$game" == *'C:\Program Files\Wurlo\wurlo.exe'*" --user-data --lang $language"* ]] ||
  fail "the finish page started \"$game\", not the installed game with --user-data --lang $language"

# Played and ended with the red key: its settings where the Start-menu entry
# keeps them, nowhere else.
close_splash "$splash"
click_red_key "$main"
window_gone Wurlo 20 || fail "the game did not end on the red key"
wineserver -w
appdata="$(ls -d "$c"/users/*/AppData/Roaming | head -n1)"
[ -f "$appdata/Wurlo/wurlo.ini" ] || fail "no wurlo.ini in %APPDATA%\\Wurlo"
elsewhere="$(find "$c" -iname wurlo.ini -not -path "$appdata/Wurlo/*")"
[ -z "$elsewhere" ] || fail "settings written elsewhere: $elsewhere"
# The language kept as the game ended in it: a named line for English only.
if [ "$language" = en ]; then
  grep -q '^language=en' "$appdata/Wurlo/wurlo.ini" || fail "wurlo.ini keeps no English: $(cat -A "$appdata/Wurlo/wurlo.ini")"
else
  ! grep -q 'language=' "$appdata/Wurlo/wurlo.ini" || fail "wurlo.ini names a language: $(cat -A "$appdata/Wurlo/wurlo.ini")"
fi
# The Start-menu entry carries the same choice.
link="$(find "$c" -iname 'Wurlo.lnk' | head -n1)"
[ -n "$link" ] || fail "no Start-menu entry"
strings -el "$link" | grep -qxF -- "--user-data --lang $language" ||
  fail "the Start-menu entry does not pass --user-data --lang $language: $(strings -el "$link" | tr '\n' '|')"
