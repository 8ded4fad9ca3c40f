# With the desktop's sound server (a private PulseAudio with a null sink), turning the jukebox on
# gives the server a stream of the jukebox.
. "$(dirname "$0")/../harness.sh"
start_desktop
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

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
jukebox_stream() {
    pactl list sink-inputs 2>/dev/null | grep -q "application.name = \"$(basename "$E2E_APP")\""
}
wait_until 0 "a stream of the jukebox on the sound server" jukebox_stream
close_box "$win"
wait_exit
