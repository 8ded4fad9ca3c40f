# A person plays the first of four songs, opens the play-list editor, deletes the song that
# plays (the editor selects it), closes the editor and presses Play Next: the second song plays,
# none is skipped, and the list goes on from there.
. "$(dirname "$0")/../harness.sh"
start_desktop

# The first song plays long enough to be deleted while it plays.
song_of() {
    gst-launch-1.0 -q audiotestsrc num-buffers="$2" ! audioconvert ! lamemp3enc \
        ! filesink location="$songs/$1.mp3" >/dev/null
}
song_of a 1500
song_of b 1500
song_of c 90
song_of d 90

# Buttons of the editor, inside each near its top-left corner, from its template in dialog units
# of "MS Sans Serif" 8 pt (6, 13).
editor_button() {
    local dlu
    case $1 in
    OK) dlu="148 7" ;;
    Delete) dlu="148 55" ;;
    *) fail "no editor button $1" ;;
    esac
    read -r x y <<<"$dlu"
    echo "$((x * 6 / 4 + 8)) $((y * 13 / 8 + 6))"
}

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "a - $jukebox_title"

click "$win" "$(jukebox_button PlayList)"
editor=$(wait_window "$jukebox_title Play List")
click "$editor" "$(editor_button Delete)"
click "$editor" "$(editor_button OK)"
wait_window_gone "$editor"
[ "$(xdotool getwindowname "$win")" = "a - $jukebox_title" ] || fail "the deleted song stopped"

click "$win" "$(jukebox_button PlayNext)"
wait_title "$win" "b - $jukebox_title"
click "$win" "$(jukebox_button PlayNext)"
wait_title "$win" "c - $jukebox_title"

close_box "$win"
wait_exit
