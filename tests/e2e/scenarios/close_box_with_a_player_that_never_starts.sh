# The player program runs but never reports its start (a machine so loaded, or a player so
# broken, that it never gets there): turning the jukebox on and off and closing it each answer
# at once, and the close box ends the program within a second.
. "$(dirname "$0")/../harness.sh"
start_desktop
make_songs Alpha Beta
cat >"$work/bin/never-ready-player" <<'PLAYER'
#!/bin/sh
# Answers the start-up check as the player does, then holds its socket and says nothing.
[ "${1:-}" = --version ] && { echo "tavoro-player (never ready)"; exit 0; }
exec sleep 600
PLAYER
chmod +x "$work/bin/never-ready-player"
export TAVORO_PLAYER=$work/bin/never-ready-player

start_jukebox
win=$(wait_jukebox)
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
