# A person who uses a screen reader hears the skinned buttons by what they do, not by the names
# of their pictures: with the desktop's accessibility bus on, as a screen reader turns it on,
# the buttons of the jukebox window, the play-list editor and the About box are read through
# AT-SPI with plain names and their tooltips as descriptions, and the power button's name
# follows its state.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
e2e_pids+=($!)
wait_bus_name org.a11y.Bus
# What a screen reader does when it starts: programs that start afterwards join the
# accessibility bus.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled "<true>" \
    >/dev/null
a11y_bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress | sed "s/^('\(.*\)',)\$/\1/")

a11y() { gdbus call --address "$a11y_bus" "$@"; }
# The jukebox's connection on the accessibility bus, as the registry lists the programs.
jukebox_on_a11y_bus() {
    local name
    for name in $(a11y --dest org.a11y.atspi.Registry --object-path /org/a11y/atspi/accessible/root \
        --method org.a11y.atspi.Accessible.GetChildren | grep -o "':[0-9.]*'" | tr -d "'"); do
        if a11y --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" |
            grep -q "uint32 $app_pid,"; then
            echo "$name"
            return 0
        fi
    done
    return 1
}
# accessible_text PATH PROPERTY: a text property (Name, Description) of an accessible object.
accessible_text() {
    a11y --dest "$app_a11y" --object-path "$1" --method org.freedesktop.DBus.Properties.Get \
        org.a11y.atspi.Accessible "$2" | sed "s/^(<'\(.*\)'>,)\$/\1/"
}
accessible_children() {
    a11y --dest "$app_a11y" --object-path "$1" --method org.a11y.atspi.Accessible.GetChildren |
        grep -o "'/org/a11y/atspi/accessible/[^']*'" | tr -d "'"
}
# buttons_read WINDOW: what a screen reader reads of the push buttons in the shown window named
# WINDOW, "name: description" one a line, sorted.
buttons_read() {
    local window child
    for window in $(accessible_children /org/a11y/atspi/accessible/root); do
        [ "$(accessible_text "$window" Name)" = "$1" ] || continue
        for child in $(accessible_children "$window"); do
            a11y --dest "$app_a11y" --object-path "$child" \
                --method org.a11y.atspi.Accessible.GetRoleName | grep -q "'push button'" ||
                continue
            echo "$(accessible_text "$child" Name): $(accessible_text "$child" Description)"
        done
    done | sort
}
reads_as() { [ "$(buttons_read "$1")" = "$2" ]; }
wait_read_as() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until reads_as "$1" "$2"; do
        [ $SECONDS -lt $deadline ] || fail "the buttons of '$1' read as:
$(buttons_read "$1")"
        sleep 0.2
    done
}

# One long song: the title stays while the buttons are read.
song_buffers=400 make_songs Alpha
start_jukebox
win=$(wait_jukebox)
wait_until 0 "the jukebox on the accessibility bus" jukebox_on_a11y_bus
app_a11y=$(jukebox_on_a11y_bus)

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
key "$ed" Escape
wait_window_gone "$ed"

click "$win" "$(jukebox_button About)"
about=$(wait_window "About $jukebox_title")
wait_read_as "About $jukebox_title" "$(printf '%s\n' "Help: " "OK: ")"
key "$about" Escape
wait_window_gone "$about"

close_box "$win"
wait_exit
