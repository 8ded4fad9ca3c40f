# A person who uses a screen reader hears the skinned buttons by what they do, not by the names
# of their pictures: with the desktop's accessibility bus on, as a screen reader turns it on,
# the buttons of the jukebox window, the play-list editor and the About box are read through
# AT-SPI with plain names and their tooltips as descriptions, and the power button's name
# follows its state. The editor's song list is read as "Songs", and the language picker, which
# has no title, by its purpose, with a button for each language.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
. "$(dirname "$0")/../screenreader.sh"
start_desktop
start_session_bus
start_screen_reader

# One long song: the title stays while the buttons are read.
song_buffers=400 make_songs Alpha
start_jukebox
win=$(wait_jukebox)
wait_jukebox_on_a11y_bus

jukebox_buttons() {
    printf '%s\n' "About: About this program" "Play list: View your play list" \
        "Play next: Play next song" "$1: Start and Stop playing a song" \
        "Visit the web site: Click here to visit The Tavoro Web Site" | sort
}
wait_read_as "$jukebox_title" "$(jukebox_buttons "Turn on")"
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"
wait_read_as "Alpha - $jukebox_title" "$(jukebox_buttons "Turn off")"

click "$win" "$(jukebox_button PlayList)"
ed=$(wait_window "$editor_title")
wait_read_as "$editor_title" "$(printf '%s\n' "Add: Add a directory to your play list" "Cancel: " \
    "Delete: Delete a song from the play list" "Load: Load a play list" "Move down: " \
    "Move up: " "OK: " "Save: Save your play list" | sort)"
wait_read_as "$editor_title" "Songs: " list
key "$ed" Escape
wait_window_gone "$ed"

click "$win" "$(jukebox_button About)"
about=$(wait_window "About $jukebox_title")
wait_read_as "About $jukebox_title" "$(printf '%s\n' "Help: " "OK: ")"
key "$about" Escape
wait_window_gone "$about"

# The picker, opened by another program's system command 64.
wait_bus_name "$jukebox_bus"
"$E2E_APP" --send-command 64 || fail "--send-command 64 failed"
picker=$(wait_language_picker)
wait_read_as "Choose a language" "$(printf '%s: \n' "U. S. English" "U. K. English" Deutsch \
    Français Svenska Nederlands Português Español Polski Italiano 繁體中文版 | sort)"
key "$picker" Escape
wait_window_gone "$picker"

close_box "$win"
wait_exit
