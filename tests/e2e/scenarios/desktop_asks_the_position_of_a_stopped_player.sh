# A desktop media client keeps asking the song's position and metadata over the session bus
# while the player process is stopped (SIGSTOP: a decoder that deadlocks, a frozen process):
# the jukebox answers every question at once from what the player last said, never waiting for
# the stopped player, and the position does not run on past where the song was; once the jukebox
# has given up on the stopped player, the next song plays through a new one and its position
# moves again.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
# About 46 s: the song is far from its end while the player is stopped.
make_song "1 Long" 2000
# About 9 s, long enough to see its position move.
make_song "2 Next" 400
remember_play_list "1 Long" "2 Next"

# Each question is bounded by 2 s: the answer comes from what the jukebox already knows, and the
# user-interface thread waits on the player at most half a second for a start and a second for
# a stop, so a slower answer means the jukebox waited for the stopped player.
readonly answer_bound=2
# player_get PROPERTY WHEN: the player's property as gdbus prints it. A question not answered
# within the bound fails the scenario, also from inside a wait (which would only go on waiting):
# it is written down and checked at the end.
player_get() {
    local status=0
    timeout "$answer_bound" gdbus call --session --dest "$mpris_bus" \
        --object-path /org/mpris/MediaPlayer2 --method org.freedesktop.DBus.Properties.Get \
        org.mpris.MediaPlayer2.Player "$1" || status=$?
    if [ "$status" -eq 124 ]; then
        echo "$1 was not answered within $answer_bound s $2" >>"$work/late"
        fail "$1 was not answered within $answer_bound s $2"
    fi
    [ "$status" -eq 0 ] || fail "asking $1 failed with status $status $2"
}
# position_us WHEN: the position in microseconds, from "(<int64 1234>,)".
position_us() {
    local answer re='int64 ([0-9]+)'
    answer=$(player_get Position "$1") || exit 1
    [[ $answer =~ $re ]] || fail "no position in '$answer' $1"
    echo "${BASH_REMATCH[1]}"
}
# song_title WHEN: the xesam:title of the metadata (empty when none is named).
song_title() {
    local answer re="'xesam:title': <'([^']*)'>"
    answer=$(player_get Metadata "$1") || exit 1
    [[ $answer =~ $re ]] || return 0
    echo "${BASH_REMATCH[1]}"
}

start_jukebox
wait_bus_name "$mpris_bus"
win=$(wait_jukebox)
mpris_call Player.Play
wait_title "$win" "1 Long - $jukebox_title"
position_past() { [ "$(position_us "before the stop")" -ge "$1" ]; }
wait_until 0 "the position to reach 1 s" position_past 1000000

player_of_jukebox() { pgrep -P "$app_pid" -x tavoro-player; }
stopped=$(player_of_jukebox) || fail "no player process"
before=$(position_us "before the stop")
kill -STOP "$stopped"
stopped_at=$SECONDS
# The position the jukebox knows lags the player by up to its one-second question and the answer
# in flight when the player stopped; a clock that ran on through the stop would pass this.
readonly slack_us=2000000

# Ask until the metadata names the next song: each question answered in time, and the position
# of the stopped song never past where it stood.
answers=0
last_stopped_answer=$stopped_at
while :; do
    [ $((SECONDS - stopped_at)) -le 20 ] || fail "the stopped player held the song $((SECONDS - stopped_at)) s"
    song=$(song_title "while the player is stopped")
    position=$(position_us "while the player is stopped")
    song_after=$(song_title "while the player is stopped")
    [ "$song_after" != "2 Next" ] || break
    # The song changed between the questions: the position is not the stopped song's.
    [ "$song" = "$song_after" ] || continue
    [ "$song" = "1 Long" ] || fail "the metadata names '$song' while the player is stopped"
    [ "$position" -le $((before + slack_us)) ] ||
        fail "the position moved on to $position us with the player stopped at $before us"
    answers=$((answers + 1))
    last_stopped_answer=$SECONDS
    sleep 0.1
done
# The stop lasted long enough for a position that ran on to show.
[ "$answers" -ge 5 ] || fail "only $answers answers while the player was stopped"
[ $((last_stopped_answer - stopped_at)) -ge 3 ] ||
    fail "the answers covered only $((last_stopped_answer - stopped_at)) s of the stop"

wait_title "$win" "2 Next - $jukebox_title"
next_moves() {
    [ "$(song_title "after the stop")" = "2 Next" ] &&
        [ "$(position_us "after the stop")" -ge 1000000 ]
}
wait_until 0 "the next song's position to reach 1 s" next_moves
[ "$(player_of_jukebox)" != "$stopped" ] || fail "the stopped player is still the player"

[ ! -e "$work/late" ] || fail "$(cat "$work/late")"

close_box "$win"
wait_exit
