# Sourced by the Windows end-to-end tests: a private Xvfb, a Wine prefix of
# the test's own (a copy of the prepared one), the program's windows found
# and driven with xdotool, and the screen read back with ImageMagick, as a
# player and the player's machine would.
#
# Needs WURLO_WINE_PREFIX, the prepared prefix (wine_prefix.sh). A failed
# test leaves a screenshot of the whole screen in WURLO_SHOTS, if set.
set -euo pipefail
: "${WURLO_WINE_PREFIX:?the prepared Wine prefix}"

work="$(mktemp -d "${TMPDIR:-/tmp}/wurlo-wine.XXXXXX")"
xvfb_pid=""
game_pid=""
failed=0

end_session() {
  local status=$?
  if [ $status -ne 0 ] || [ $failed -ne 0 ]; then
    if [ -n "${WURLO_SHOTS:-}" ] && [ -n "${DISPLAY:-}" ]; then
      mkdir -p "$WURLO_SHOTS"
      import -window root "$WURLO_SHOTS/$(basename "$0" .sh)-failed.png" 2>/dev/null || true
    fi
    [ -f "$work/game.log" ] && { echo "--- the program's output:"; cat "$work/game.log"; } >&2
  fi
  # Only the processes of this test's prefix and this test's X server; the
  # shell's notes on the jobs it ends say nothing.
  exec 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && wineserver -k || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  [ $status -ne 0 ] && exit $status
  exit $failed
}
trap end_session EXIT

# A check that failed: the test goes on and fails at the end.
fail() { echo "FAIL: $*" >&2; failed=1; }
# A step that failed: nothing after it can be checked.
die() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "$*"; }

# A copy of the prepared prefix for this test alone: linked, not copied
# (Wine replaces files it changes, never writes into them), except the
# registry, which it rewrites. HOME is the test's own too: Wine and ALSA read
# their settings there.
new_prefix() {
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  cp -al "$WURLO_WINE_PREFIX" "$WINEPREFIX"
  rm -f "$WINEPREFIX"/*.reg
  cp "$WURLO_WINE_PREFIX"/*.reg "$WINEPREFIX"/
  export HOME="$work/home"
  mkdir -p "$HOME"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY
  export XDG_CACHE_HOME="$HOME/.cache"
}

# The Windows path of a folder of the test's prefix, and back.
drive_c() { echo "$WINEPREFIX/drive_c"; }

# Sets a registry value of the prefix before the program starts.
reg_add() {  # reg_add KEY NAME TYPE DATA
  wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1 || die "could not set $1\\$2"
}

# An X server of our own, at a free display number near our pid, so that
# tests running side by side do not meet.
start_display() {  # start_display [WIDTHxHEIGHT]
  local size="${1:-1024x768}" n attempt
  for attempt in $(seq 0 40); do
    n=$((400 + ($$ + attempt * 37) % 500))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      if [ -e "/tmp/.X11-unix/X$n" ] && DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  die "Xvfb did not start"
}

# Starts a Windows program under Wine in FOLDER, in the background.
start_program() {  # start_program FOLDER PROGRAM [ARGS...]
  local folder="$1"
  shift
  (cd "$folder" && exec wine "$@") >"$work/game.log" 2>&1 &
  game_pid=$!
}

# Waits for the program to end and sets exit_status to its exit status, or
# to "timeout" if it has not ended in SECONDS. Not in a subshell: only this
# shell can wait for its child.
exit_status=""
wait_exit() {  # wait_exit [SECONDS]
  local deadline=$((SECONDS + ${1:-20}))
  exit_status=0
  while kill -0 "$game_pid" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && { exit_status=timeout; return; }
    sleep 0.1
  done
  wait "$game_pid" || exit_status=$?
}

# The id of the visible window named NAME, once there is one; empty after
# SECONDS.
find_window() {  # find_window NAME [SECONDS]
  local deadline=$((SECONDS + ${2:-30})) id
  while :; do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"
    [ -n "$id" ] && { echo "$id"; return; }
    [ $SECONDS -ge $deadline ] && return
    sleep 0.1
  done
}

# The ids of this test's Wine processes whose command line matches PATTERN
# (pgrep's), one a line: other tests run Wine programs beside it.
prefix_pids() {  # prefix_pids PATTERN
  local pid
  for pid in $(pgrep -f "$1" || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}

# Waits until no visible window is named NAME; false after SECONDS.
window_gone() {  # window_gone NAME [SECONDS]
  local deadline=$((SECONDS + ${2:-10}))
  while xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

# Enter on the splash, as a player closes it: sets main to the main window
# that follows; the test ends if none comes.
main=""
close_splash() {  # close_splash SPLASH
  focus "$1"
  key Return
  main="$(find_window Wurlo 15)"
  [ -n "$main" ] || die "no main window after Enter on the splash"
}

# A click on the middle of the handset's red key in the main window at 1x.
click_red_key() {  # click_red_key MAIN
  local x y
  read -r x y _ _ <<<"$(geometry "$1")"
  click $((x + 232 + 32)) $((y + 352 + 20))
}

# "X Y WIDTH HEIGHT" of a window on the screen.
geometry() {  # geometry WINDOW
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

focus() { xdotool windowfocus "$1" 2>/dev/null || true; sleep 0.2; }
key() { xdotool key "$@"; }
click() { xdotool mousemove "$1" "$2" click 1; }  # click X Y
pointer_away() { xdotool mousemove 0 0; }

# The screen's pixels in AREA ("X Y WIDTH HEIGHT") into a PNG.
grab() {  # grab X Y WIDTH HEIGHT FILE
  import -window root -crop "${3}x${4}+${1}+${2}" +repage "png24:$5"
}

# The distinct colours of a picture, as RRGGBB, one a line.
colours() {  # colours FILE
  convert "$1" -unique-colors -depth 8 txt:- | sed -n 's/.* #\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr 'a-f' 'A-F' | sort -u
}

# How many pixels of two pictures of one size differ.
differing_pixels() {  # differing_pixels A B
  compare -metric AE "$1" "$2" null: 2>&1 || true
}

# How many pixels of a picture are not in flat 2 x 2 blocks aligned to its
# top-left corner: none for a picture drawn at half the size and doubled.
unblocked_pixels() {  # unblocked_pixels FILE
  local size
  size="$(identify -format '%wx%h' "$1")"
  convert "$1" -sample 50% -sample "$size!" "png24:$work/blocks.png"
  differing_pixels "$1" "$work/blocks.png"
}
