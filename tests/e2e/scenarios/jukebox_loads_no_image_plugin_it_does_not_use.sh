# The jukebox reads only its own pictures (BMP and PNG, which Qt reads itself, and the window
# icon's ICO): after its windows have shown their pictures (the splash, the dancer at play, the
# About box), its process maps no image plug-in but the ICO one, and so none of the libraries the
# others need (JPEG, GIF...).
. "$(dirname "$0")/../harness.sh"
start_desktop
song_buffers=400 make_songs Alpha

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"
click "$win" "$(jukebox_button About)"
about=$(wait_window "About The Tavoro Jukebox")
key "$about" Escape
wait_window_gone "$about"
# plugins_mapped: the image plug-ins the jukebox's process maps, by name, on one line.
plugins_mapped() {
    awk '/\/imageformats\/[^/]*$/ { print $NF }' "/proc/$app_pid/maps" |
        xargs -r -n 1 basename | sort -u | xargs
}
# The look finds something: the window icon's plug-in is there.
mapped=$(plugins_mapped)
echo "image plug-ins mapped: ${mapped:-none}"
case " $mapped " in
*" libqico.so "*) ;;
*) fail "the ICO plug-in is not mapped: the look at the maps finds nothing" ;;
esac
[ "$mapped" = libqico.so ] || fail "the jukebox maps image plug-ins it does not use: $mapped"
close_box "$win"
wait_exit
