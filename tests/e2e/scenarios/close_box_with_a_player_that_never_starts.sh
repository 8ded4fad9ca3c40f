# The player program answers the start-up check, but every player started after it runs and never
# reports its start (a machine so loaded, or a player so broken, that it never gets there):
# turning the jukebox on and off and closing it each answer at once, and the close box ends the
# program within a second.
. "$(dirname "$0")/../harness.sh"
start_desktop
make_songs Alpha Beta
real_player=$(dirname "$E2E_APP")/tavoro-player
cat >"$work/bin/never-ready-player" <<PLAYER
#!/bin/sh
# The first is the real player; the later ones hold their socket and say nothing.
if mkdir "$work/first-player-started" 2>/dev/null; then exec "$real_player" "\$@"; fi
exec sleep 600
PLAYER
chmod +x "$work/bin/never-ready-player"
export TAVORO_PLAYER=$work/bin/never-ready-player

start_jukebox
win=$(wait_jukebox)
# The player that answered goes; the one started in its place never gets ready.
pkill -KILL -P "$app_pid" -x tavoro-player
never_ready_running() { pgrep -P "$app_pid" -x sleep; }
wait_until 0 "a player that never gets ready" never_ready_running
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"
click "$win" "$(jukebox_button TurnOff)"
wait_title "$win" "$jukebox_title"
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"

started=$(date +%s%N)
close_box "$win"
wait_window_gone "$win"
took=$((($(date +%s%N) - started) / 1000000))
# One second, and the window manager's and the X server's share of a loaded machine.
[ "$took" -le 1500 ] || fail "the close box took $took ms"
wait_exit
