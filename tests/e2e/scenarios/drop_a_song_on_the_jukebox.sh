# A song dragged from a file manager onto the jukebox window plays at once, even while the
# jukebox is off, and the title names it (the dropped path in capitals, as the jukebox always
# showed it).
. "$(dirname "$0")/../harness.sh"
start_desktop
make_songs Alpha
mkdir -p "$work/elsewhere"
gst-launch-1.0 -q audiotestsrc num-buffers=400 ! audioconvert ! lamemp3enc \
    ! filesink location="$work/elsewhere/Dropped Tune.mp3" >/dev/null

start_jukebox
win=$(wait_jukebox)
drag_files_onto "$win" "60 150" "$work/elsewhere/Dropped Tune.mp3"
dropped="$work/elsewhere/Dropped Tune"
wait_title "$win" "${dropped^^} - $jukebox_title"
close_box "$win"
wait_exit
