#!/usr/bin/env bash
# End-to-end runs of the real jukebox binary under Xvfb with a private HOME and a folder of
# generated MP3 songs: a normal run that plays all songs and saves on close, a refused start on
# a 256-colour screen, a start without a usable playback runtime, and a run whose sound goes to
# a private sound server (PulseAudio with a null sink) the way it reaches a real desktop.
#   e2e.sh JUKEBOX SENDCLOSE            runs every scenario, each in its own Xvfb
#   e2e.sh JUKEBOX SENDCLOSE SCENARIO   runs one scenario on the current display
set -euo pipefail

app=$1
sendclose=$2
scenario=${3:-}
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "$scenario" ]; then
    passed=0
    failed=0
    for s in normal refused_256_colours missing_runtime sound_server; do
        depth=24
        [ "$s" = refused_256_colours ] && depth=8
        if xvfb-run -a -s "-screen 0 1024x768x$depth" bash "$here/e2e.sh" "$app" "$sendclose" "$s"; then
            echo "PASS: $s"
            passed=$((passed + 1))
        else
            echo "FAIL: $s"
            failed=$((failed + 1))
        fi
    done
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
fi

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    if [ -f "$XDG_RUNTIME_DIR/pulse/pid" ]; then
        kill "$(cat "$XDG_RUNTIME_DIR/pulse/pid")" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config
export XDG_CONFIG_DIRS=$work/etc-xdg
export XDG_RUNTIME_DIR=$work/runtime
export TAVORO_AUDIO_SINK="fakesink sync=true"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/songs"
chmod 700 "$XDG_RUNTIME_DIR"
settings=$XDG_CONFIG_HOME/Quorvel

fail() {
    echo "$scenario: $*" >&2
    exit 1
}

# Prints the id of the first window whose name is exactly $1 and whose width is $2 (any width
# when empty), waiting up to $3 seconds.
wait_for_window() {
    local name=$1 width=$2 deadline=$((SECONDS + $3)) id
    while [ $SECONDS -lt $deadline ]; do
        for id in $(xdotool search --name "^$name\$" 2>/dev/null); do
            if [ -z "$width" ] || xdotool getwindowgeometry --shell "$id" | grep -qx "WIDTH=$width"; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.2
    done
    return 1
}

# Waits up to $1 seconds for the jukebox process to end and fails unless it ended with 0.
wait_for_exit() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the jukebox did not end"
        sleep 0.2
    done
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "exit status $status"
}

start_jukebox() {
    (cd "$work/songs" && exec "$app") >"$work/log" 2>&1 &
    pid=$!
}

make_songs() {
    for song in "$@"; do
        gst-launch-1.0 -q audiotestsrc num-buffers=30 ! audioconvert ! lamemp3enc \
            ! filesink location="$work/songs/$song.mp3"
    done
}

# Starts the jukebox, waits for its window after the splash and presses Turn On; sets $win.
start_and_turn_on() {
    start_jukebox
    win=$(wait_for_window "The Tavoro Jukebox" 327 20) || fail "no jukebox window"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + 250)) $((Y + 30)) click 1
}

case $scenario in
normal)
    make_songs Alpha Beta Gamma
    start_and_turn_on
    seen=" "
    deadline=$((SECONDS + 20))
    while [ $SECONDS -lt $deadline ]; do
        title=$(xdotool getwindowname "$win" 2>/dev/null || true)
        case "$seen" in *"|$title|"*) ;; *) seen="$seen|$title|" ;; esac
        if [[ $seen == *"|Alpha - The Tavoro Jukebox|"* && $seen == *"|Beta - The Tavoro Jukebox|"* &&
              $seen == *"|Gamma - The Tavoro Jukebox|"* ]]; then
            break
        fi
        sleep 0.05
    done
    for song in Alpha Beta Gamma; do
        [[ $seen == *"|$song - The Tavoro Jukebox|"* ]] || fail "never played $song (titles seen: $seen)"
    done
    "$sendclose" "$win"
    wait_for_exit 10
    conf=$settings/$(basename "$app").conf
    [ -f "$conf" ] || fail "no settings written on close"
    grep -q '^XPos=' "$conf" || fail "XPos not saved"
    grep -q '^IsMale=0' "$conf" || fail "IsMale not saved"
    ;;
refused_256_colours)
    start_jukebox
    box=$(wait_for_window "The Tavoro Jukebox" "" 20) || fail "no message box"
    xdotool key Return
    wait_for_exit 10
    [ ! -e "$settings" ] || fail "a refused start created settings"
    ;;
missing_runtime)
    # GStreamer finds no plug-ins at all, so the elements the engine needs are missing.
    mkdir -p "$work/no-plugins"
    export GST_PLUGIN_SYSTEM_PATH_1_0=$work/no-plugins GST_PLUGIN_PATH_1_0=$work/no-plugins
    export GST_PLUGIN_PATH=$work/no-plugins GST_REGISTRY_1_0=$work/registry.bin
    start_jukebox
    dlg=$(wait_for_window "Error:" "" 20) || fail "no error dialog"
    xdotool key Escape
    wait_for_exit 10
    [ ! -e "$settings" ] || fail "a start without playback runtime created settings"
    ! xdotool search --name "^The Tavoro Jukebox\$" >/dev/null 2>&1 || fail "a jukebox window appeared"
    ;;
sound_server)
    unset TAVORO_AUDIO_SINK
    mkdir -p "$XDG_RUNTIME_DIR/pulse"
    cat >"$work/pulse.pa" <<PA
load-module module-null-sink sink_name=nullsink
load-module module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse/native
set-default-sink nullsink
PA
    pulseaudio -n -F "$work/pulse.pa" --exit-idle-time=-1 --daemonize=yes --use-pid-file=yes \
        2>/dev/null || fail "the private sound server did not start"
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
    make_songs Solo
    start_and_turn_on
    deadline=$((SECONDS + 10))
    until pactl list sink-inputs 2>/dev/null | grep -q 'application.name = "'"$(basename "$app")"'"'; do
        [ $SECONDS -lt $deadline ] || fail "no stream of the jukebox reached the sound server"
        sleep 0.2
    done
    "$sendclose" "$win"
    wait_for_exit 10
    ;;
*)
    fail "unknown scenario"
    ;;
esac
