# The player process that decodes the songs stops in the middle of a long song (SIGSTOP: as a
# decoder that deadlocks, or a machine that freezes it): the jukebox notices within its bound,
# ends the song, and goes on with the next one through a new player; it still answers its close
# box.
. "$(dirname "$0")/../harness.sh"
start_desktop
song_buffers=2000 make_songs "1 Long"
make_songs "2 Short"

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "1 Long - $jukebox_title"

player_of_jukebox() { pgrep -P "$app_pid" -x tavoro-player; }
wait_until 0 "the player" player_of_jukebox
stopped=$(player_of_jukebox)
kill -STOP "$stopped"
# The question the player misses comes within a second, its answer is due within five more.
started=$SECONDS
wait_title "$win" "2 Short - $jukebox_title"
[ $((SECONDS - started)) -le 12 ] || fail "the stopped player held the song $((SECONDS - started)) s"
wait_until 0 "the stopped player to go" eval '! kill -0 '"$stopped"
[ "$(player_of_jukebox)" != "$stopped" ] || fail "the stopped player is still the player"

close_box "$win"
wait_exit
