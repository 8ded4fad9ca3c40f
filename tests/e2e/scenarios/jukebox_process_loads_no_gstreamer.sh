# The window's process touches no sound library: the jukebox program links no GStreamer library,
# and while a song plays and the interface sounds have sounded, the jukebox's process has none
# mapped (its player process has).
. "$(dirname "$0")/../harness.sh"
start_desktop
song_buffers=400 make_songs Alpha Beta
linked=$(ldd "$E2E_APP" | awk '/libgst/ { print $1 }' | xargs)

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"
click "$win" "$(jukebox_button PlayNext)"
wait_title "$win" "Beta - $jukebox_title"
player=$(pgrep -P "$app_pid" -x tavoro-player | head -n 1)
[ -n "$player" ] || fail "no player process beside the jukebox"
# mapped_by PID: the GStreamer libraries and plug-ins the process maps, one a line.
mapped_by() {
    awk '/\/libgst[^/]*$/ { print $NF }' "/proc/$1/maps" | xargs -r -n 1 basename | sort -u
}
mapped=$(mapped_by "$app_pid" | xargs)
[ -n "$(mapped_by "$player")" ] ||
    fail "the player maps no GStreamer library: the look at the maps finds nothing"
echo "linked by the jukebox program: ${linked:-none}; mapped by its process: ${mapped:-none}"

[ -z "$linked" ] || fail "the jukebox program links $linked"
[ -z "$mapped" ] || fail "the jukebox process maps $mapped"
close_box "$win"
wait_exit
