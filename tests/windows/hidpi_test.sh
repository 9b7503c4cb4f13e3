#!/usr/bin/env bash
# The game from the zip on a Windows desktop scaled to 200 % or 150 %
# (Wine's LogPixels 192 or 144; the game rounds 1.5 to 2): the handset is its
# @2x drawing, pixel for pixel, and the display keeps its own pixels, each a
# 2 x 2 block of one of its two colours; Ctrl+Plus, at the largest size the
# screen has room for, does nothing. At 100 % (96) the handset opens at 1x
# and Ctrl+Plus zooms it to the same @2x drawing, kept in wurlo.ini.
#
#   hidpi_test.sh ZIP VERSION FACEPLATE@2X LOGPIXELS
#
# FACEPLATE@2X is the generator's stored drawing: a 16-byte header ("WPIX",
# width, height, format, little-endian), then 32-bit pixels, blue first.
zip="$1" version="$2" faceplate2x="$3" dpi="$4"
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"

new_prefix
# Twice the usual screen, so that the game's places in device-independent
# pixels are those of the other tests.
start_display 2048x1536
reg_add 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$dpi"
unzip -q "$zip" -d "$work/unpacked"
app="$work/unpacked/wurlo-$version-win64"
mkdir "$work/play"

start_program "$work/play" "$app/wurlo.exe"
splash="$(find_window "Telvikon - Wurlo" 90)"
[ -n "$splash" ] || die "no splash within 90 s"
if [ "$dpi" = 96 ]; then
  [ "$(geometry "$splash")" = "806 690 488 152" ] || fail "the splash is at $(geometry "$splash"), not 488 x 152 at 806,690"
else
  [ "$(geometry "$splash")" = "588 612 976 304" ] || fail "the splash is at $(geometry "$splash"), not twice 488 x 152 at 294,306"
fi
close_splash "$splash"
read -r x y w h <<<"$(geometry "$main")"
pointer_away
if [ "$dpi" = 96 ]; then
  [ "$x $y $w $h" = "839 551 369 434" ] || fail "the main window is $w x $h at $x,$y, not 369 x 434 at 839,551"
  # One step larger: twice the size, the top-left corner kept.
  focus "$main"
  key ctrl+plus
  for _ in $(seq 50); do
    read -r x y w h <<<"$(geometry "$main")"
    [ "$w $h" = "738 868" ] && break
    sleep 0.1
  done
  [ "$x $y $w $h" = "839 551 738 868" ] || fail "zoomed, the main window is $w x $h at $x,$y, not 738 x 868 at 839,551"
else
  [ "$x $y $w $h" = "654 334 738 868" ] || fail "the main window is $w x $h at $x,$y, not twice 369 x 434 at 327,167"
  # The screen has room for no larger step.
  focus "$main"
  key ctrl+plus
  sleep 1
  read -r x y w h <<<"$(geometry "$main")"
  [ "$w $h" = "738 868" ] || fail "Ctrl+Plus at the largest size made the window $w x $h"
fi
pointer_away

# Around the display, the @2x faceplate exactly. The display window itself
# is covered in both pictures.
cover="rectangle 158,218 557,437"
read -r pw ph <<<"$(od -An -tu4 -j4 -N8 "$faceplate2x")"
convert -size "${pw}x${ph}+16" -depth 8 "bgra:$faceplate2x" -alpha off "png24:$work/faceplate2x.png"
convert "$work/faceplate2x.png" -crop "${w}x${h}+0+0" +repage -fill black -draw "$cover" "png24:$work/expected.png"
differ=""
for _ in $(seq 50); do
  grab "$x" "$y" "$w" "$h" "$work/shown.png"
  convert "$work/shown.png" -fill black -draw "$cover" "png24:$work/shown-covered.png"
  differ="$(differing_pixels "$work/expected.png" "$work/shown-covered.png")"
  [ "$differ" = 0 ] && break
  sleep 0.1
done
[ "$differ" = 0 ] || fail "$differ pixels of the handset differ from its @2x drawing"

# The display: its two colours, in 2 x 2 blocks.
convert "$work/shown.png" -crop 400x220+158+218 +repage "png24:$work/display.png"
shown="$(colours "$work/display.png" | tr '\n' ' ')"
[ "$shown" = "1E1E1E 4CA373 " ] || fail "the display shows the colours $shown, not its two"
unblocked="$(unblocked_pixels "$work/display.png")"
[ "$unblocked" = 0 ] || fail "$unblocked pixels of the display are not in 2 x 2 blocks"

# The red key's hot spot is scaled with the picture.
click $((x + 2 * (232 + 32))) $((y + 2 * (352 + 20)))
wait_exit 20
[ "$exit_status" = 0 ] || fail "the red key ended the program with status $exit_status"
if [ "$dpi" = 96 ]; then
  grep -q '^zoom=2'$'\r''$' "$work/play/wurlo.ini" || fail "wurlo.ini keeps no zoom=2: $(od -c "$work/play/wurlo.ini" | head -5)"
else
  [ "$(wc -l < "$work/play/wurlo.ini")" = 5 ] || fail "wurlo.ini is not five lines: $(od -c "$work/play/wurlo.ini" | head -5)"
fi
