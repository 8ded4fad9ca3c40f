# A person starts the jukebox in a folder of numbered songs made in no particular order and turns
# it on: the songs play in the order a file manager shows them, case aside and numbers by value.
. "$(dirname "$0")/../harness.sh"
start_desktop

# Songs of about two seconds, long enough that no title goes by unseen on a loaded machine.
for song in "Track 10" "track 2" b "Track 1" A; do
    gst-launch-1.0 -q audiotestsrc num-buffers=90 ! audioconvert ! lamemp3enc \
        ! filesink location="$songs/$song.mp3" >/dev/null
done

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
for song in A b "Track 1" "track 2" "Track 10" A; do
    wait_title "$win" "$song - $jukebox_title"
done

close_box "$win"
wait_exit
