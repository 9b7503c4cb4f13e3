#!/usr/bin/env bash
# The game from the zip played with pads under Wine, through a stand-in for
# the system's XInput (xinput_double.cpp) that plays the pad states this
# script writes: a pad present at the start closes the splash, starts and
# steers; it pauses and resumes; input does nothing while another window is
# active; a pad pulled out pauses, and nobody asks XInput while no pad is
# connected; one plugged in while the game is under way (Windows telling
# every window of the device change) plays on, and reaches the menu.
#
#   gamepad_test.sh ZIP VERSION XINPUT_DOUBLE DEVICECHANGE_EXE
zip="$1" version="$2" double="$3" devicechange="$4"
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"

new_prefix
cp "$double" "$WINEPREFIX/drive_c/windows/system32/xinput1_4.dll"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;xinput1_4=n"
export WURLO_PADS="Z:$work/pads" WURLO_PAD_CALLS="Z:$work/calls"
start_display 1024x768
unzip -q "$zip" -d "$work/unpacked"
app="$work/unpacked/wurlo-$version-win64"
play="$work/play"
mkdir "$play"
printf '0\r\n625\r\n0\r\n327\r\n167\r\n' >"$play/wurlo.ini"  # slow: room to look between moves

# The pads' states, one line per slot, each written whole.
pads() {  # pads SLOT0 SLOT1 SLOT2 SLOT3: "-" or "BUTTONS X Y"
  printf '%s\n' "$@" >"$work/pads.new"
  mv "$work/pads.new" "$work/pads"
}
none="-"
pad_up=0001 pad_down=0002 pad_start=0010 pad_back=0020 pad_lb=0100 pad_rb=0200 pad_a=1000 pad_b=2000 pad_y=8000
# A button of the pad in SLOT pressed and let go, as slowly as a thumb.
press() {  # press SLOT BUTTONS
  local slots=("$none" "$none" "$none" "$none")
  slots[$1]="$2 0 0"
  pads "${slots[@]}"
  sleep 0.3
  slots[$1]="0 0 0"
  pads "${slots[@]}"
  sleep 0.3
}
device_change() { wine "$devicechange" >/dev/null 2>&1 || fail "the device change could not be told"; }
calls() { stat -c %s "$work/calls" 2>/dev/null || echo 0; }

display="$work/display.png"
shown() { grab $((x + 79)) $((y + 109)) 200 110 "$1"; }
# The display changes within SECONDS: a game runs.
changes() {  # changes SECONDS
  local deadline=$((SECONDS + $1))
  shown "$work/before.png"
  while [ $SECONDS -lt $deadline ]; do
    sleep 0.2
    shown "$work/now.png"
    [ "$(differing_pixels "$work/before.png" "$work/now.png")" != 0 ] && return 0
  done
  return 1
}

pads "0 0 0" "$none" "$none" "$none"
start_program "$play" "$app/wurlo.exe"
splash="$(find_window "Telvikon - Wurlo" 90)"
[ -n "$splash" ] || die "no splash within 90 s"
focus "$splash"
press 0 $pad_start
main="$(find_window Wurlo 15)"
[ -n "$main" ] || die "the pad's Start did not close the splash"
read -r x y _ _ <<<"$(geometry "$main")"
focus "$main"
pointer_away
shown "$work/start.png"

# A starts, the d-pad steers up, the stick left: the creature leaves the
# bottom row, where it starts, for the rows above it.
press 0 $pad_a
changes 5 || die "A did not start a game"
grab $((x + 79)) $((y + 109)) 200 100 "$work/above-before.png"
press 0 $pad_up
pads "0 0 0" "$none" "$none" "$none"
sleep 1.5
grab $((x + 79)) $((y + 109)) 200 100 "$work/above-after.png"
[ "$(differing_pixels "$work/above-before.png" "$work/above-after.png")" != 0 ] || fail "the d-pad did not steer up"
pads "0 0 32767" "$none" "$none" "$none"  # the stick, up positive, past half its range
sleep 0.3
pads "0 -32768 0" "$none" "$none" "$none"  # then left, where there is room
sleep 0.3
pads "0 0 0" "$none" "$none" "$none"

# B pauses, Start resumes, Back pauses.
press 0 $pad_b
changes 2 && fail "B did not pause"
press 0 $pad_start
changes 3 || fail "Start did not resume"
press 0 $pad_back
changes 2 && fail "Back did not pause"

# Another window has the player: the pad does nothing.
xmessage -geometry +0+0 "another program" &
other_pid=$!
other="$(find_window xmessage 10)"
[ -n "$other" ] || die "no other window"
focus "$other"
sleep 0.5
press 0 $pad_start
changes 3 && fail "Start resumed the game while another window was active"
# Back to the game by a click on its display, which ignores presses while
# paused (Wine takes the focus alone for no activation).
focus "$main"
click $((x + 179)) $((y + 164))
pointer_away
sleep 0.5
press 0 $pad_start
changes 3 || fail "Start did not resume once the game's window was active again"
kill "$other_pid" 2>/dev/null || true

# Pulled out: paused, and nobody asks XInput while no pad is connected.
pads "$none" "$none" "$none" "$none"
device_change
changes 3 && fail "pulling the pad out did not pause"
sleep 1  # the look after the device change
before="$(calls)"
sleep 3
after="$(calls)"
[ "$before" = "$after" ] || fail "XInput was asked $((after - before)) times in 3 s with no pad connected"

# A pad plugged into another slot while the game is under way plays on: it
# resumes, runs the game into the bottom wall and closes the game-over window.
pads "$none" "$none" "0 0 0" "$none"
device_change
sleep 1
press 2 $pad_start
changes 3 || fail "the pad plugged in did not resume the game"
press 2 $pad_down
crash="$(find_window "Hoppla!" 20)"
[ -n "$crash" ] || die "no game-over window: the game did not run into the wall"
focus "$crash"
press 2 $pad_a
window_gone "Hoppla!" || fail "A did not close the game-over window"

# The menu: Y opens it, RB and LB scroll it, Y chooses "Ebene", Start closes
# the options.
focus "$main"
shown "$work/over.png"
press 2 $pad_y
shown "$work/menu.png"
[ "$(differing_pixels "$work/over.png" "$work/menu.png")" != 0 ] || fail "Y did not open the menu"
press 2 $pad_rb
shown "$work/menu2.png"
[ "$(differing_pixels "$work/menu.png" "$work/menu2.png")" != 0 ] || fail "RB did not scroll the menu"
press 2 $pad_lb
shown "$work/menu3.png"
[ "$(differing_pixels "$work/menu.png" "$work/menu3.png")" = 0 ] || fail "LB did not scroll the menu back"
press 2 $pad_y
options="$(find_window Einstellungen 10)"
[ -n "$options" ] || die "Y did not open the options"
focus "$options"
press 2 $pad_start
window_gone Einstellungen || fail "Start did not close the options"

# The pad's polling ends with the game.
click_red_key "$main"
wait_exit 20
[ "$exit_status" = 0 ] || fail "the red key ended the program with status $exit_status"
