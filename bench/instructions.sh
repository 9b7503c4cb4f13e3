#!/usr/bin/env bash
# Instructions, not time: the game and the bare Qt window of startup.sh
# (bench/startup/bare_window.cpp) under valgrind's callgrind, run alike under
# a private Xvfb, all threads counted. Two figures, each the median of RUNS
# (default 3) runs of each program, with the ratio and its goal:
#  - the instructions from the start of the process to the first picture on
#    the screen (callgrind dumps its counters at the first flush of a
#    window's backing store, the splash's or the bare dialog's);
#  - the instructions per 200 ticks of play: the game played by
#    bench/startup/player.cpp, which steers to each morsel by what the
#    display shows, against the bare window's timer moving a dot across its
#    display image and copying it into its picture. Ticks are counted by
#    callgrind too (the calls of QTimer::timeout).
# Counts do not depend on how busy the machine is. The sound goes to ALSA's
# null device (a private HOME with its .asoundrc), so that each morsel's
# sound is opened, written and closed as on a machine with a sound card.
#
#   bench/instructions.sh       # builds into ./build (or $WURLO_BUILD_DIR)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${WURLO_BUILD_DIR:-$here/build}"
runs="${RUNS:-3}"
seconds="${PLAY_SECONDS:-25}"  # 200 ticks of 125 ms

command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWURLO_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target wurlo bare_window bench_player >/dev/null

work="$(mktemp -d)"
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export HOME="$work/home"
mkdir -p "$HOME"
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"

game="$build/ui/wurlo"
bare="$build/bench/bare_window"
callgrind=(valgrind --tool=callgrind --quiet)

fresh() {  # a fresh working folder with a settings file: Toleranz 0, 125 ms
  rm -rf "$work/run" && mkdir "$work/run"
  printf '0\r\n125\r\n0\r\n327\r\n167\r\n' >"$work/run/wurlo.ini"
}

summary() { sed -n 's/^summary: *//p' "$1" | head -n1; }

# Calls of QTimer::timeout in a callgrind file (names are compressed: an id
# is named once, where it first appears).
ticks() {
  awk '/^c?fn=\(/ {
         id = $0; sub(/^c?fn=\(/, "", id); sub(/\).*/, "", id)
         name = $0; sub(/^[^)]*\) ?/, "", name)
         if (name != "") names[id] = name
         if ($0 ~ /^cfn=/) callee = names[id]
       }
       /^calls=/ && callee ~ /^QTimer::timeout/ { n = $0; sub(/^calls=/, "", n); sub(/ .*/, "", n); total += n }
       END { print total + 0 }' "$1"
}

start_run() {  # start_run NAME PROGRAM -> appends the instructions to $work/NAME.start
  local name="$1" program="$2" out="$work/cg-start-$1"
  fresh
  (cd "$work/run" && exec "${callgrind[@]}" --dump-before='QBackingStore::flush*' \
     --callgrind-out-file="$out.%p" "$program" >/dev/null 2>&1) &
  local pid=$!
  for _ in $(seq 1200); do compgen -G "$out.*.1" >/dev/null && break; sleep 0.1; done
  sleep 1  # the dump written whole
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local dump
  dump="$(compgen -G "$out.*.1" | head -n1)" || { echo "warning: no first-window dump for $name" >&2; return; }
  summary "$dump" >>"$work/$name.start"
  rm -f "$out".*
}

play_run() {  # play_run NAME PROGRAM [--steer] -> appends "instructions ticks eaten" to $work/NAME.play
  local name="$1" program="$2" out="$work/cg-play-$1"
  shift 2
  fresh
  local line
  line="$(cd "$work/run" && "$build/bench/bench_player" "$@" "$seconds" \
     "${callgrind[@]}" --callgrind-out-file="$out.%p" "$program" 2>/dev/null)" \
    || echo "warning: play run of $name incomplete: $line" >&2
  local pid dump
  pid="$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$line")"
  dump="$out.$pid.1"
  [ -f "$dump" ] || { echo "warning: no play dump for $name" >&2; return; }
  echo "$(summary "$dump") $(ticks "$dump") $(sed -n 's/.*eaten=\([0-9]*\).*/\1/p' <<<"$line")" >>"$work/$name.play"
  rm -f "$out".*
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) (counts do not depend on it)"
for _ in $(seq "$runs"); do
  start_run bare "$bare"
  start_run wurlo "$game"
  play_run bare "$bare"
  play_run wurlo "$game" --steer
done

median() { sort -g | awk '{v[NR]=$1} END {if (!NR) {print 0; exit} print (NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2}'; }
per200() { awk '$2 > 0 {printf "%.0f\n", $1 / $2 * 200}' "$1"; }
show() {  # show LABEL WURLO BARE GOAL
  awk -v l="$1" -v w="$2" -v b="$3" -v g="$4" 'BEGIN {
    printf "%-52s %12.1f %12.1f %8.2f x   <= %s x: %s\n", l, w / 1e6, b / 1e6, w / b, g, (w <= g * b) ? "met" : "MISSED" }'
}

printf '%-52s %12s %12s %10s   %s\n' "instructions (millions, median of $runs)" "Wurlo" "bare Qt" "ratio" "goal"
show "from the start to the first window" "$(median <"$work/wurlo.start")" "$(median <"$work/bare.start")" 1.2
show "per 200 ticks of play, all threads" "$(per200 "$work/wurlo.play" | median)" "$(per200 "$work/bare.play" | median)" 1.2
echo
echo "runs (instructions, ticks, morsels eaten):"
sed 's/^/  Wurlo: /' "$work/wurlo.play"
sed 's/^/  bare:  /' "$work/bare.play"
