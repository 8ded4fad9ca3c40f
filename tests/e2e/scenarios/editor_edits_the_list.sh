# The play-list editor as a person uses it: move a song down with a button and by dragging its
# row, delete one, discard a move with Cancel, Esc or the close box, load and save play-list
# files through the file dialogs, add a song through "Add", drop two songs from a file manager,
# close with Enter, and start a song with a double-click while the jukebox plays. Every list is
# checked in a file written by Save.
. "$(dirname "$0")/../harness.sh"
start_desktop
# The first two play long enough for the double-click at the end to be seen.
song_buffers=400 make_songs S01 S02
make_songs S03 S04 S05 S06 S07 S08 S09 S10
mkdir -p "$work/more"
for extra in Extra More1 More2; do
    gst-launch-1.0 -q audiotestsrc num-buffers=30 ! audioconvert ! lamemp3enc \
        ! filesink location="$work/more/$extra.mp3" >/dev/null
done

start_jukebox
win=$(wait_jukebox)

open_editor() {
    click "$win" "$(jukebox_button PlayList)"
    ed=$(wait_window "$editor_title")
}
press() { click "$ed" "$(editor_button "$1")"; }
close_editor() {
    case $1 in
    OK | Cancel) press "$1" ;;
    "close box") close_box "$ed" ;;
    *) key "$ed" "$1" ;;
    esac
    wait_window_gone "$ed"
}
# save_list NAME: saves the list as NAME.tvl; save_as NAME EXPECTED also checks its songs.
save_list() {
    press Save
    choose_in_file_dialog "Save Play List" "$work/$1.tvl"
    wait_file "$work/$1.tvl"
}
save_as() {
    save_list "$1"
    local titles
    titles=$(tvl_titles "$work/$1.tvl")
    [ "$titles" = "$2" ] || fail "$1.tvl holds '$titles', expected '$2'"
}
select_first_row() { click "$ed" "$(editor_list_point 8)"; }

open_editor
select_first_row
press Down
close_editor OK
open_editor
save_as one "S02 S01 S03 S04 S05 S06 S07 S08 S09 S10"

select_first_row
press Delete
save_as two "S01 S03 S04 S05 S06 S07 S08 S09 S10"

# Drag the first row some rows down (where it lands depends on the font's row height).
read -r x y <<<"$(editor_list_point 8)"
activate "$ed"
pointer_to "$ed" "$x" "$y"
xdotool mousedown 1
for dy in $(seq 12 4 100); do
    xdotool mousemove --sync --window "$ed" "$x" "$((y + dy - 8))"
done
xdotool mouseup 1
close_editor OK
open_editor
save_list dragged
dragged=$(tvl_titles "$work/dragged.tvl")
# Without S01 the order is as before, and S01 went down past its neighbour.
[ "$(echo " $dragged " | sed 's/ S01 / /; s/^ //; s/ $//')" = "S03 S04 S05 S06 S07 S08 S09 S10" ] &&
    [[ $dragged != "S01 "* && $dragged != "S03 S01 "* ]] || fail "after the drag the list is '$dragged'"

for way in Cancel Escape "close box"; do
    select_first_row
    press Down
    close_editor "$way"
    open_editor
done
save_as after_discards "$dragged"

press Load
choose_in_file_dialog "Load Play List" "$work/one.tvl"
save_as loaded "S02 S01 S03 S04 S05 S06 S07 S08 S09 S10"

press Add
choose_in_file_dialog "Load Songs" "$work/more/Extra.mp3"
save_as added "S02 S01 S03 S04 S05 S06 S07 S08 S09 S10 Extra"

drag_files_onto "$ed" "$(editor_list_point 60)" "$work/more/More1.mp3" "$work/more/More2.mp3"
save_as dropped "S02 S01 S03 S04 S05 S06 S07 S08 S09 S10 Extra More1 More2"
close_editor OK

# Enter on a freshly opened editor presses OK, which has the focus.
open_editor
close_editor Return

# While the jukebox plays, a double-click on a row plays that song and the editor stays open.
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "S02 - $jukebox_title"
click "$win" "$(jukebox_button PlayNext)"
wait_title "$win" "S01 - $jukebox_title"
open_editor
read -r x y <<<"$(editor_list_point 8)"
pointer_to "$ed" "$x" "$y"
xdotool click --repeat 2 --delay 80 1
wait_title "$win" "S02 - $jukebox_title"
is_viewable "$ed" || fail "the editor closed on a double-click"
close_editor OK
close_box "$win"
wait_exit
