#!/usr/bin/env bash
# Runs a command with DISPLAY set to an X server of its own (Xvfb), which
# goes with it. with-xvfb.sh COMMAND [ARGUMENTS...]
set -euo pipefail
for attempt in $(seq 0 29); do
  n=$((200 + ($$ + attempt * 37) % 700))
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  if [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb" 2>/dev/null; then
    trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
    export DISPLAY=":$n"
    unset WAYLAND_DISPLAY
    set +e
    "$@"
    exit $?
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
done
echo "with-xvfb.sh: no X server could be started" >&2
exit 1
