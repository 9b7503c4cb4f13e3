#!/usr/bin/env bash
# The game from the zip on a 1366 x 768 screen scaled to 150 % (Wine's
# LogPixels 144), which the game would round to 2: 738 x 868, taller than the
# screen. It opens at 1x instead, whole and centred, the display its own
# pixels in its two colours, and the red key (at its 1x place) ends it.
#
#   fit_test.sh ZIP VERSION
zip="$1" version="$2"
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"

new_prefix
start_display 1366x768
reg_add 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD 144
unzip -q "$zip" -d "$work/unpacked"
app="$work/unpacked/wurlo-$version-win64"
mkdir "$work/play"

start_program "$work/play" "$app/wurlo.exe"
splash="$(find_window "Telvikon - Wurlo" 90)"
[ -n "$splash" ] || die "no splash within 90 s"
close_splash "$splash"
read -r x y w h <<<"$(geometry "$main")"
[ "$w $h" = "369 434" ] || fail "the main window is $w x $h, not 369 x 434"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1366 ] && [ $((y + h)) -le 768 ] ||
  fail "the main window at $x,$y ($w x $h) is not wholly on the 1366 x 768 screen"
pointer_away

grab "$x" "$y" "$w" "$h" "$work/shown.png"
convert "$work/shown.png" -crop 200x110+79+109 +repage "png24:$work/display.png"
shown="$(colours "$work/display.png" | tr '\n' ' ')"
[ "$shown" = "1E1E1E 4CA373 " ] || fail "the display shows the colours $shown, not its two"

click_red_key "$main"
wait_exit 20
[ "$exit_status" = 0 ] || fail "the red key ended the program with status $exit_status"
