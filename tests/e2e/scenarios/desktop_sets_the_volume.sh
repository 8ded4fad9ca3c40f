# A desktop media client (playerctl) sets the songs' volume: the jukebox reports it at once,
# keeps it in its settings file under its own key (not among the window's) while the song plays
# on, and a restart reports the same volume.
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
# playerctl prints the volume with six decimals.
volume_is() { awk -v v="$(pc volume)" -v want="$1" 'BEGIN { exit !(v != "" && v - want < 1e-6 && want - v < 1e-6) }'; }
volume_is 1 || fail "a first start at volume $(pc volume), not full"

pc play
wait_title "$win" "Alpha - $jukebox_title"
pc volume 0.3
wait_until 0 "the volume 0.3" volume_is 0.3
# Written as it changes, not only at the close.
wait_setting Player/Volume 0.3
[ "$(pc status)" = Playing ] || fail "the song stopped at the volume change: $(pc status)"
close_box "$win"
wait_exit
expect_setting Player/Volume 0.3
for group in Save Window; do
    [ -z "$(setting "$group/Volume")" ] || fail "the volume is among the settings of $group"
done

start_jukebox
wait_bus_name "$mpris_bus"
win=$(wait_jukebox)
volume_is 0.3 || fail "the restart reports the volume $(pc volume), not 0.3"
close_box "$win"
wait_exit
expect_setting Player/Volume 0.3
