# The desktop's sound server freezes for 25 s (SIGSTOP: its socket stays open and nothing
# answers) while the jukebox plays, and the person presses Play Next, Turn Off and Turn On, each
# of which plays a sound: the window answers the window manager's pings within half a second
# throughout. Once the server goes on, the jukebox still plays: a song's title shows and the
# server plays a stream of it.
. "$(dirname "$0")/../harness.sh"
. "$e2e_here/faults.sh"
start_desktop
start_sound_server
# About 60 s each: no song ends while the server is stopped.
song_buffers=2600 make_songs "1 Long" "2 Long"

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "1 Long - $jukebox_title"
wait_until 0 "a stream of the jukebox on the sound server" jukebox_stream
start_pingwatch "$win"

readonly stop_seconds=25
stop_sound_server
stopped_at=$SECONDS
# during_stop WHAT TITLE: waits for the window's title TITLE after the person did WHAT, for as
# long as the server stays stopped; a window that does not get there in that time is written
# down (the ping watch says whether it was frozen).
during_stop() {
    while ! title_is "$win" "$2" && [ $((SECONDS - stopped_at)) -lt $stop_seconds ]; do
        sleep 0.1
    done
    title_is "$win" "$2" || steps_missed+=("$1 did not show '$2' while the server was stopped")
}
steps_missed=()
click "$win" "$(jukebox_button PlayNext)"
during_stop "Play Next" "2 Long - $jukebox_title"
click "$win" "$(jukebox_button TurnOff)"
during_stop "Turn Off" "$jukebox_title"
click "$win" "$(jukebox_button TurnOn)"
during_stop "Turn On" "2 Long - $jukebox_title"
# The server stays stopped for its whole time, whatever the window did.
while [ $((SECONDS - stopped_at)) -lt $stop_seconds ]; do
    sleep 0.1
done
continue_sound_server
stopped_for=$((SECONDS - stopped_at))
continued_at=$(pingwatch_time)
# A window that froze comes back once the server answers: the watch goes on until it answers
# again, so that the verdict says how long it was gone.
continued=$SECONDS
while ! window_answering && [ $((SECONDS - continued)) -lt "$E2E_TIMEOUT" ]; do
    sleep 0.1
done
window_answered=yes
stop_pingwatch || window_answered=no
missed=$(printf '%s; ' "${steps_missed[@]}")
echo "the server was stopped for $stopped_for s, until $continued_at s into the" \
    "watch; ${missed:-every press showed its title in time; }$pingwatch_verdict"
[ "$window_answered" = yes ] || fail "the window did not answer in time: $pingwatch_verdict"

# The jukebox plays on: a song's title shows and the server plays a stream of it.
song_shown() { [[ $(xdotool getwindowname "$win" 2>/dev/null) == *" - $jukebox_title" ]]; }
wait_until 0 "a song's title after the server went on" song_shown
wait_until 0 "a stream of the jukebox on the sound server after it went on" jukebox_stream

close_box "$win"
wait_exit
