# A person who uses a screen reader hears the song change, as desktop players tell it: the
# jukebox window's spoken name is its title, and the window tells the accessibility bus that its
# name changed once for every song started, the song's name then read from it (a song played
# again after the list wraps is told again), and once at Turn Off.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
. "$(dirname "$0")/../screenreader.sh"
start_desktop
start_session_bus
start_screen_reader
# The listener asks for name changes before the jukebox starts, so the jukebox's bridge knows of
# it from the first moment.
listen_as_screen_reader Object:PropertyChange:AccessibleName

song_buffers=60 make_songs Alpha Beta
start_jukebox
win=$(wait_jukebox)
wait_jukebox_on_a11y_bus
wait_until 0 "the jukebox window on the accessibility bus" accessible_window "$jukebox_title"
window=$(accessible_window "$jukebox_title")

click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"
wait_title "$win" "Beta - $jukebox_title"
wait_title "$win" "Alpha - $jukebox_title"
click "$win" "$(jukebox_button TurnOff)"
wait_title "$win" "$jukebox_title"

expected=$(printf '%s\n' "Alpha - $jukebox_title" "Beta - $jukebox_title" \
    "Alpha - $jukebox_title" "$jukebox_title")
heard() { heard_names PropertyChange accessible-name "$window"; }
deadline=$((SECONDS + E2E_TIMEOUT))
until [ "$(heard)" = "$expected" ]; do
    [ $SECONDS -lt $deadline ] || fail "the screen reader heard the window named:
$(heard)"
    sleep 0.1
done

close_box "$win"
wait_exit
