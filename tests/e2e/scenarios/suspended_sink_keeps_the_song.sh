# The sound server holds its output for 40 s (the sink is suspended, as while the output device
# changes or a call corks the music) in the middle of a long song: the song is not ended, its
# title shows the whole time, and once the output goes on the song plays on from where it was.
. "$(dirname "$0")/../harness.sh"
. "$e2e_here/sessionbus.sh"
. "$e2e_here/faults.sh"
start_desktop
start_session_bus
start_sound_server
# About 60 s, then about 9 s.
make_song "1 Long" 2600
make_song "2 Next" 400
remember_play_list "1 Long" "2 Next"

# position_us: the song's position in microseconds, from "(<int64 1234>,)".
position_us() {
    local answer re='int64 ([0-9]+)'
    answer=$(player_property Position) || return 1
    [[ $answer =~ $re ]] && echo "${BASH_REMATCH[1]}"
}
position_past() { [ "$(position_us)" -ge "$1" ]; }
# elapsed_since NANOSECONDS: seconds since then, to a tenth ("12.3").
elapsed_since() {
    local ms=$((($(date +%s%N) - $1) / 1000000))
    printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100))
}

start_jukebox
wait_bus_name "$mpris_bus"
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
readonly long_title="1 Long - $jukebox_title"
wait_title "$win" "$long_title"
wait_until 0 "the song's position to reach 2 s" position_past 2000000

readonly hold_seconds=40
suspend_sink
suspended_at=$(date +%s%N)
position_held=$(position_us)
# Every look at the title during the suspension finds the song.
while [ "$(elapsed_since "$suspended_at" | cut -d. -f1)" -lt $hold_seconds ]; do
    title=$(xdotool getwindowname "$win")
    [ "$title" = "$long_title" ] ||
        fail "the title changed to '$title' $(elapsed_since "$suspended_at") s into the" \
            "${hold_seconds} s suspension (the song stood at $((position_held / 1000)) ms when" \
            "the output was held)"
    sleep 0.1
done
position_resumed=$(position_us)
resume_sink
echo "the song stood at $((position_held / 1000)) ms when the output was held and at" \
    "$((position_resumed / 1000)) ms after ${hold_seconds} s"

# The song plays on from where it was held.
moves_on() {
    title_is "$win" "$long_title" && position_past $((position_resumed + 2000000))
}
wait_until 0 "the song to play on 2 s after the output went on" moves_on

close_box "$win"
wait_exit
