# A jukebox started in a folder without songs plays a song the desktop opens (playerctl open)
# as a drop of it: switched on, with its power button still disabled. The desktop shows the song
# and can stop it: playerctl pause, stop and play-pause each switch the jukebox off.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
mkdir -p "$work/other"
gst-launch-1.0 -q audiotestsrc num-buffers=1500 ! audioconvert ! lamemp3enc \
    ! filesink location="$work/other/Solo.mp3" >/dev/null
song=$work/other/Solo.mp3
# The caption a drop of the song gives: its path in upper case, without the extension.
caption=$(echo "${song%.mp3}" | tr '[:lower:]' '[:upper:]')" - $jukebox_title"

start_jukebox
wait_bus_name "$mpris_bus"
win=$(wait_jukebox)
playerctl -l | grep -qx TavoroJukebox || fail "playerctl does not list the jukebox"

status_is() { [ "$(playerctl -p TavoroJukebox status 2>/dev/null)" = "$1" ]; }
for way in pause stop play-pause; do
    playerctl -p TavoroJukebox open "file://$song" || fail "playerctl open failed"
    wait_title "$win" "$caption"
    wait_until 0 "playerctl to see the song play" status_is Playing
    [ "$(playerctl -p TavoroJukebox metadata xesam:url)" = "file://$song" ] ||
        fail "playerctl shows no song: $(playerctl -p TavoroJukebox metadata 2>&1)"
    player_property_has CanPause true || fail "the opened song cannot be paused"

    playerctl -p TavoroJukebox "$way" || fail "playerctl $way failed"
    wait_until 0 "$way to stop the song" status_is Stopped
    wait_title "$win" "$jukebox_title"
    player_property_has CanPause false || fail "CanPause stays true after $way"
done
close_box "$win"
wait_exit
