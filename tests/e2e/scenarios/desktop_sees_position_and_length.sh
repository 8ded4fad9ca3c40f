# A desktop media client (playerctl) sees the song that plays move on: its position grows while
# it sounds, its title and length are known, and when the jukebox is off the position is 0.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
# About 35 s long.
song_buffers=1500 make_songs Alpha

start_jukebox
wait_bus_name "$mpris_bus"
win=$(wait_jukebox)
pc() { playerctl -p TavoroJukebox "$@"; }
[ "$(pc position)" = "0" ] || [ "$(pc position)" = "0.000000" ] || fail "a position while off: $(pc position)"

pc play
wait_title "$win" "Alpha - $jukebox_title"
# position in whole seconds
seconds_at_least() { [ "$(pc position | cut -d. -f1)" -ge "$1" ]; }
wait_until 0 "the position to reach 1 s" seconds_at_least 1
wait_until 0 "the position to reach 2 s" seconds_at_least 2
# mpris:length in microseconds: the song lasts between 30 and 40 s.
length_known() {
    local length
    length=$(pc metadata mpris:length) || return 1
    [ "$length" -gt 30000000 ] && [ "$length" -lt 40000000 ]
}
wait_until 0 "the song's length" length_known
[ "$(pc metadata xesam:title)" = Alpha ] || fail "playerctl shows the title $(pc metadata xesam:title)"

pc stop
wait_title "$win" "$jukebox_title"
position_zero() { [ "$(pc position | cut -d. -f1)" -eq 0 ]; }
wait_until 0 "the position 0 once off" position_zero
close_box "$win"
wait_exit
