#!/usr/bin/env bash
# Start-up, memory and CPU of the game side by side with a bare Qt 6 window
# of the same shape (bench/startup/bare_window.cpp), under a private Xvfb:
# one warm-up run each, then RUNS (default 8) interleaved runs. Prints each
# figure as min / median / max and the ratio of the medians to the bare
# window's, with the goal beside it. Takes about 25 s a run; measure on a
# quiet machine (the load average is printed before and after). Run as root,
# the X server and the programs run at a raised priority, so that builds
# running beside them disturb the figures less.
#
#   bench/startup.sh            # builds into ./build (or $WURLO_BUILD_DIR)
#   bench/startup.sh --windows  # wurlo.exe and the bare window cross-built
#                               # alike (./build-windows, or
#                               # $WURLO_WINDOWS_BUILD_DIR), under Wine
#   WURLO_ZOOM=4 bench/startup.sh   # the game at --zoom 4 on a 3840 x 2160
#                               # screen (the bare window stays as it is)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${WURLO_BUILD_DIR:-$here/build}"
runs="${RUNS:-8}"
windows=false
[ "${1:-}" = "--windows" ] && windows=true

# The probe is a program of this machine in both modes.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWURLO_BENCH=ON >/dev/null
if $windows; then
  wbuild="${WURLO_WINDOWS_BUILD_DIR:-$here/build-windows}"
  if [ ! -f "$wbuild/CMakeCache.txt" ]; then
    echo "no Windows build in $wbuild: make it with scripts/windows.sh first" >&2
    exit 1
  fi
  cmake --build "$build" -j"$(nproc)" --target startup_probe >/dev/null
  cmake -S "$here" -B "$wbuild" -DWURLO_BENCH=ON >/dev/null
  cmake --build "$wbuild" -j"$(nproc)" --target wurlo bare_window >/dev/null
else
  cmake --build "$build" -j"$(nproc)" --target wurlo bare_window startup_probe >/dev/null
fi

work="$(mktemp -d)"
xvfb_pid=
cleanup() {
  $windows && [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

game=("$build/ui/wurlo")
bare=("$build/bench/bare_window")
zoom="${WURLO_ZOOM:-}"
screen=1024x768
[ -n "$zoom" ] && screen=3840x2160
if $windows; then
  # Both programs in one folder with the libraries the zip ships, stripped
  # alike, in a prefix of their own; its server stays up between the runs,
  # so that no run pays for starting Wine itself.
  cmake --install "$wbuild" --prefix "$work/app" --strip >/dev/null
  strip="$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$wbuild/CMakeCache.txt")"
  bare_exe="$(find "$wbuild" -maxdepth 2 -name bare_window.exe | head -n1)"
  "$strip" -o "$work/app/bare_window.exe" "$bare_exe"
  "$here/tests/windows/wine-prefix.sh" "$work/prefix"
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all HOME="$work/home"
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  mkdir -p "$HOME"
  wineserver -p
  game=("$(command -v wine)" "$work/app/wurlo.exe")
  bare=("$(command -v wine)" "$work/app/bare_window.exe")
fi
[ -n "$zoom" ] && game+=(--zoom "$zoom")
prio=()
[ "$(id -u)" -eq 0 ] && prio=(nice -n -10)
# Xvfb takes a free display itself and writes its number once it accepts
# clients.
"${prio[@]}" Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# Toleranz 2 only as a safety margin: the probe turns in the middle of a tick.
run() {  # run NAME PROGRAM... -> appends the probe's line to $work/NAME
  local dir="$work/run" name="$1"
  shift
  rm -rf "$dir" && mkdir "$dir"
  printf '2\r\n125\r\n0\r\n327\r\n167\r\n' >"$dir/wurlo.ini"
  (cd "$dir" && "${prio[@]}" "$build/bench/startup_probe" "$xvfb_pid" "$@" 2>/dev/null) >>"$work/$name" \
    || echo "warning: run of $name incomplete: $(tail -n1 "$work/$name")" >&2
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
run warmup "${bare[@]}"
run warmup "${game[@]}"
for _ in $(seq "$runs"); do
  run bare "${bare[@]}"
  run wurlo "${game[@]}"
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# figure key, label, unit divisor, goal ratio ("" for none, "0" for exactly zero)
# Under Wine every program wakes up while idle, Wine's own threads included,
# so there the idle figures are only compared.
idle_goal=0
$windows && idle_goal=
figures=(
  "map_ms|start to first window mapped (ms)|1|1.2"
  "picture_ms|start to its first picture (ms)|1|1.2"
  "rss_start_kb|resident memory 3 s after start (MB)|1024|1.1"
  "idle_cpu_ms|CPU over 10 s idle at the start screen (ms)|1|$idle_goal"
  "idle_wakeups|wake-ups over 10 s idle (context switches)|1|$idle_goal"
  "play_cpu_ms|CPU over 10 s of play, 125 ms ticks (ms)|1|1.2"
  "play_x_cpu_ms|X server CPU over those 10 s (ms)|1|"
  "rss_play_kb|resident memory after 10 s of play (MB)|1024|1.1"
)

stats() {  # stats NAME KEY DIVISOR -> "min median max"
  grep -o "$2=[0-9.]*" "$work/$1" | cut -d= -f2 | sort -g |
    awk -v d="$3" '{v[NR]=$1/d} END {m=(NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2; printf "%.1f %.1f %.1f", v[1], m, v[NR]}'
}

printf '%-46s %-22s %-22s %-8s %s\n' "figure (min / median / max)" "Wurlo" "bare Qt window" "ratio" "goal"
for f in "${figures[@]}"; do
  IFS='|' read -r key label div goal <<<"$f"
  read -r wmin wmed wmax <<<"$(stats wurlo "$key" "$div")"
  read -r bmin bmed bmax <<<"$(stats bare "$key" "$div")"
  ratio=$(awk -v w="$wmed" -v b="$bmed" 'BEGIN { if (b > 0) printf "%.2f x", w / b; else print "-" }')
  verdict=
  case "$goal" in
    "") ;;
    0) verdict=$(awk -v w="$wmax" 'BEGIN { print (w == 0) ? "0: met" : "0: MISSED" }') ;;
    *) verdict=$(awk -v w="$wmed" -v b="$bmed" -v g="$goal" 'BEGIN { printf "<= %s x: %s", g, (w <= g * b) ? "met" : "MISSED" }') ;;
  esac
  printf '%-46s %-22s %-22s %-8s %s\n' "$label" "$wmin / $wmed / $wmax" "$bmin / $bmed / $bmax" "$ratio" "$verdict"
done
if grep -q "game_over=1" "$work/wurlo"; then
  echo "warning: a game ended at a wall during a play run; its play figures are not comparable" >&2
fi
