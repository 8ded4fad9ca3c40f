# A person loads the evening's play list in the editor, tries Up on its first song (nothing
# moves), moves that song down to the end and back up one place with Up, and confirms with OK:
# the jukebox plays the new order. Closing the jukebox remembers the loaded file (the editor
# itself writes no settings), so the next start plays that file again, in the order it holds.
. "$(dirname "$0")/../harness.sh"
start_desktop
# Long enough that no title goes by unseen on a loaded machine.
song_buffers=90 make_songs Apple Berry Cherry
mkdir -p "$work/lists"
printf '%s\r\n' "$songs/Cherry.mp3" "$songs/Apple.mp3" "$songs/Berry.mp3" >"$work/lists/evening.tvl"

# plays_in_order WIN SONG…: after Turn On the titles follow the songs in this order.
plays_in_order() {
    local win=$1 song
    shift
    click "$win" "$(jukebox_button TurnOn)"
    for song in "$@"; do
        wait_title "$win" "$song - $jukebox_title"
    done
    click "$win" "$(jukebox_button TurnOff)"
    wait_title "$win" "$jukebox_title"
}

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button PlayList)"
ed=$(wait_window "$editor_title")
click "$ed" "$(editor_button Load)"
choose_in_file_dialog "Load Play List" "$work/lists/evening.tvl"
# The rows are Cherry Apple Berry, the first one selected after the load.
click "$ed" "$(editor_list_point 8)"
for button in Up Down Down Up; do
    click "$ed" "$(editor_button "$button")"
done
click "$ed" "$(editor_button OK)"
wait_window_gone "$ed"
[ ! -e "$conf" ] || fail "the editor wrote settings: $(cat "$conf")"

plays_in_order "$win" Apple Cherry Berry Apple
close_box "$win"
wait_exit
expect_setting Save/PlayListFileName "$work/lists/evening.tvl"

start_jukebox
win=$(wait_jukebox)
plays_in_order "$win" Cherry Apple Berry Cherry
close_box "$win"
wait_exit
