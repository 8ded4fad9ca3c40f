# Started as the menu entry starts it (--music-folder) in a music folder kept as people keep
# music, one folder per artist and album, the jukebox plays the songs of every album, album
# after album in track order, then the song at the top; the song of a hidden folder is left out.
# Started in that same folder without --music-folder, it takes the top folder's song only.
. "$(dirname "$0")/../harness.sh"
start_desktop
music=$HOME/Music
mkdir -p "$music/Band/Album 2" "$music/Band/Album 10" "$music/.cache/Old"
songs_of() {
    local folder=$1
    shift
    for song in "$@"; do
        gst-launch-1.0 -q audiotestsrc num-buffers=30 ! audioconvert ! lamemp3enc \
            ! filesink location="$folder/$song.mp3" >/dev/null
    done
}
songs_of "$music/Band/Album 2" "9 Nine" "10 Ten"
songs_of "$music/Band/Album 10" "1 One"
songs_of "$music/.cache/Old" "Hidden"
songs_of "$music" "Top"

(cd / && exec "$E2E_APP" --music-folder) >>"$work/app.log" 2>&1 &
app_pid=$!
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
for song in "9 Nine" "10 Ten" "1 One" "Top" "9 Nine"; do
    wait_title "$win" "$song - $jukebox_title"
done
close_box "$win"
wait_exit

# A start in a folder without --music-folder: that folder only.
start_jukebox "$music"
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_until 0 "a song's title" eval "! title_is $win '$jukebox_title'"
title_is "$win" "Top - $jukebox_title" || fail "the first song is not Top: $(xdotool getwindowname "$win")"
click "$win" "$(jukebox_button TurnOff)"
wait_title "$win" "$jukebox_title"
close_box "$win"
wait_exit
