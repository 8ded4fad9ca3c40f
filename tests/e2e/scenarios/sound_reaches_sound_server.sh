# With the desktop's sound server (a private PulseAudio with a null sink), turning the jukebox on
# gives the server a stream of the jukebox: a song, under the product's name and icon, as music
# (the role a server corks during a call).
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
# The properties of each stream on one line.
streams() { pactl list sink-inputs 2>/dev/null | awk '/^Sink Input/ { printf "\n" } { printf "%s ", $0 }'; }
jukebox_song_stream() {
    streams | grep 'application.name = "The Tavoro Jukebox"' | grep 'media.role = "music"' |
        grep -q 'application.icon_name = "com.quorvel.TavoroJukebox"'
}
wait_until 0 "a song of the jukebox on the sound server" jukebox_song_stream
close_box "$win"
wait_exit
