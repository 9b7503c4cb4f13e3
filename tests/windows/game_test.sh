#!/usr/bin/env bash
# The game from the unpacked zip, in a fresh Wine prefix on a private Xvfb,
# as a player meets it: the splash at its place, Enter, the faceplate window,
# a game that runs into the wall with its crash sound reaching the sound
# device, the game-over window, the red key, and the settings in the folder
# the game was started in. With "en" last, the same in English (--lang en):
# the game-over window is "Oops!", and wurlo.ini keeps the language.
#
#   game_test.sh ZIP VERSION CRASH.WAV [en]
zip="$1" version="$2" crash_wav="$3" language="${4:-}"
if [ "$language" = en ]; then
  args=(--lang en) crash_title="Oops!" ini_end='0\r\nlanguage=en\r\n'
else
  args=() crash_title="Hoppla!" ini_end=""
fi
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"

new_prefix
start_display 1024x768
unzip -q "$zip" -d "$work/unpacked"
app="$work/unpacked/wurlo-$version-win64"
# Started from a folder of its own, apart from the program's, with no
# settings yet: the game makes them.
play="$work/play"
mkdir "$play"

# Wine's ALSA driver plays through the default device, here a file that
# receives the samples as they are played.
cat >"$HOME/.asoundrc" <<ASOUND
pcm.!default {
  type file
  slave.pcm "null"
  file "$work/sound.raw"
  format "raw"
}
ASOUND
sounded() { [ -s "$work/sound.raw" ] && [ -n "$(tr -d '\0' <"$work/sound.raw" | head -c 64)" ]; }

start_program "$play" "$app/wurlo.exe" "${args[@]}"
splash="$(find_window "Telvikon - Wurlo" 90)"
[ -n "$splash" ] || die "no splash within 90 s"
[ "$(geometry "$splash")" = "294 306 488 152" ] || fail "the splash is at $(geometry "$splash"), not 488 x 152 at 294,306"
[ -z "$(find_window Wurlo 0)" ] || fail "the main window showed before the splash closed"

close_splash "$splash"
window_gone "Telvikon - Wurlo" || fail "the splash stayed"
read -r x y w h <<<"$(geometry "$main")"
[ "$x $y $w $h" = "327 167 369 434" ] || fail "the main window is $w x $h at $x,$y, not 369 x 434 centred"

# The display shows the start screen, in its two colours only.
pointer_away
shown=""
for _ in $(seq 50); do
  grab $((x + 79)) $((y + 109)) 200 110 "$work/display.png"
  shown="$(colours "$work/display.png" | tr '\n' ' ')"
  [ "$shown" = "1E1E1E 4CA373 " ] && break
  sleep 0.1
done
[ "$shown" = "1E1E1E 4CA373 " ] || fail "the display shows the colours $shown, not its two"
sounded && fail "a sound played before the game started"

# Straight on into the right wall.
focus "$main"
key Return
crash="$(find_window "$crash_title" 15)"
[ -n "$crash" ] || die "no game-over window: the game did not run into the wall"
[ "$(geometry "$crash")" = "266 321 518 215" ] || fail "the game-over window lies at $(geometry "$crash")"
# The whole crash sound, sample for sample: its WAV's data after the
# 44-byte header. The morsels lie where chance puts them: where one lay on
# the way, the game ends with a new best score, whose sound (beside the
# crash sound's file) comes last in the crash sound's place, after what the
# morsel's own sound got out before it was cut.
tail -c +45 "$crash_wav" >"$work/crash.pcm"
tail -c +45 "$(dirname "$crash_wav")/rekord.wav" >"$work/record.pcm"
ends_with() { tail -c "$(stat -c %s "$1")" "$work/sound.raw" | cmp -s "$1" -; }
for _ in $(seq 50); do ends_with "$work/crash.pcm" || ends_with "$work/record.pcm" && break; sleep 0.1; done
ate=0
if ! sounded; then
  fail "the crash sound never reached the sound device"
elif cmp -s "$work/crash.pcm" "$work/sound.raw"; then
  :
elif ends_with "$work/record.pcm"; then
  ate=1
else
  fail "the sound device received $(stat -c %s "$work/sound.raw") bytes, not the crash sound's $(stat -c %s "$work/crash.pcm") (nor ending with the best score's)"
fi

focus "$crash"
key Return
window_gone "$crash_title" || fail "the game-over window stayed after Enter"

# The red key ends the program, keeping the settings.
click_red_key "$main"
wait_exit 20
[ "$exit_status" = 0 ] || fail "the red key ended the program with status $exit_status"
# The best score: 0, or what the morsels eaten on the way gave.
best=0
if [ "$ate" = 1 ]; then
  best="$(sed -n 3p "$play/wurlo.ini" | tr -d '\r')"
  [[ "$best" =~ ^[1-9][0-9]*$ ]] || fail "the best score's sound played, but the best score is '$best'"
fi
printf "1\r\n125\r\n$best\r\n327\r\n167\r\n$ini_end" >"$work/expected.ini"
if ! cmp -s "$work/expected.ini" "$play/wurlo.ini"; then
  fail "wurlo.ini is not the five CR LF lines expected:"
  od -c "$play/wurlo.ini" 2>&1 | head -n 5 >&2 || true
fi
[ "$(ls -A "$play")" = "wurlo.ini" ] || fail "the game left more than wurlo.ini in its folder: $(ls -A "$play" | tr '\n' ' ')"
[ -z "$(find "$app" -iname 'wurlo.ini')" ] || fail "the game wrote settings into its program folder"
