# A person who uses a screen reader plays a song from the play-list editor: the rows of the song
# list are read by their songs' names, the row that plays described as playing, and each row
# offers the action Play, which plays it as a double-click does. From the keyboard, Space on the
# selected row does the same while Enter still presses OK. A row claims the focus while the list
# has it, and no longer once another control has it.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
. "$(dirname "$0")/../screenreader.sh"
start_desktop
start_session_bus
start_screen_reader

song_buffers=400 make_songs Alpha Beta Gamma
start_jukebox
win=$(wait_jukebox)
wait_jukebox_on_a11y_bus
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"

click "$win" "$(jukebox_button PlayList)"
ed=$(wait_window "$editor_title")
wait_until 0 "the editor on the accessibility bus" accessible_window "$editor_title"
list=$(accessible_child "$(accessible_window "$editor_title")" list)
wait_items_read "$list" "$(printf '%s\n' "Alpha.mp3 (Playing)" Beta.mp3 Gamma.mp3)"

# The screen reader's Play on the third row.
do_accessible_action "$(accessible_children "$list" | sed -n 3p)" Play
wait_title "$win" "Gamma - $jukebox_title"
wait_items_read "$list" "$(printf '%s\n' Alpha.mp3 Beta.mp3 "Gamma.mp3 (Playing)")"

# The keyboard: Tab from OK to Cancel and on to the list, Up to the second row, Space.
key "$ed" Tab Tab
beta=$(accessible_children "$list" | sed -n 2p)
xdotool key Up
wait_until 0 "the second row to have the focus" is_focused "$beta"
xdotool key space
wait_title "$win" "Beta - $jukebox_title"
wait_items_read "$list" "$(printf '%s\n' Alpha.mp3 "Beta.mp3 (Playing)" Gamma.mp3)"
xdotool key Tab
wait_until 0 "the row to let the focus go" eval '! is_focused "$beta"'
xdotool key shift+Tab
wait_until 0 "the row to take the focus again" is_focused "$beta"

# Enter on the list is OK: the editor closes and the song plays on.
xdotool key Return
wait_window_gone "$ed"
title_is "$win" "Beta - $jukebox_title" || fail "the song changed at Enter"

close_box "$win"
wait_exit
