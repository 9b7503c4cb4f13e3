#!/bin/sh
# Run inside a private D-Bus session: orca_session.sh FOLDER GAME [OPTION...]
# Starts the accessibility bus and Orca (its own settings in FOLDER/orca,
# speech through speech-dispatcher's silent dummy module, every word it says
# in FOLDER/orca.log), then the game in FOLDER once Orca has started.
# Ends Orca and the bus with the game and exits with the game's status.
set -u
folder=$1
game=$2
shift 2

# Everything of this run in FOLDER: the accessibility bus's socket, the
# speech server's socket and log, Orca's settings and the dconf it may write.
export XDG_RUNTIME_DIR="$folder/runtime" XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$folder/orca" "$folder/bin"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
AudioALSADevice "null"
Timeout 2
EOF
# Orca writes its log through a buffer; the test reads it as it goes.
cat >"$folder/orca/orca-customizations.py" <<'EOF'
import orca.debug
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
EOF
# Orca refuses to start while any other Orca of this account runs (it asks
# pgrep), even one in another session: this one looks at its own only.
printf '#!/bin/sh\nexit 1\n' >"$folder/bin/pgrep"
chmod +x "$folder/bin/pgrep"

setsid /usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
LANGUAGE=en PATH="$folder/bin:$PATH" orca --user-prefs "$folder/orca" --debug-file="$folder/orca.log" \
    >"$folder/orca.out" 2>&1 &
orca=$!

stop() {
    kill "$orca" 2>/dev/null
    sleep 1
    kill -9 "$orca" 2>/dev/null
    wait "$orca" 2>/dev/null
    kill -- "-$launcher" 2>/dev/null
    wait "$launcher" 2>/dev/null
}

# A loaded machine may take many seconds to start Orca's Python.
tries=0
until grep -q 'Startup complete' "$folder/orca.log" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ] || ! kill -0 "$orca" 2>/dev/null; then
        echo "Orca did not start:" >&2
        cat "$folder/orca.out" >&2
        stop
        exit 3
    fi
    sleep 0.1
done

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$game" "$@" &
game_pid=$!
# For a test that gives up half-way: what to end, by its process id.
echo "$game_pid $orca -$launcher" >"$folder/pids"
wait "$game_pid"
status=$?
stop
exit "$status"
