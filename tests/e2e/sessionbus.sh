# Helpers of the scenarios about the session bus, sourced after harness.sh: a private bus, the
# jukebox's names on it, its command interface and MPRIS 2 through gdbus, and songs of a known
# length in a known order.

# start_session_bus: a private session bus for this scenario, as a desktop has one; ended with
# the scenario. Scenarios without it run as on a machine without a session bus.
start_session_bus() {
    local address=unix:path=$XDG_RUNTIME_DIR/bus pid
    # No desktop portal answers on this bus unless the scenario starts the tests' own: one
    # installed on the machine is never started in its place (the bus finds this service file
    # first, and its program fails), so the jukebox opens its own file dialog as on a bare desktop.
    mkdir -p "$XDG_DATA_HOME/dbus-1/services"
    printf '[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=/bin/false\n' \
        >"$XDG_DATA_HOME/dbus-1/services/org.freedesktop.portal.Desktop.service"
    pid=$(dbus-daemon --session --address="$address" --fork --print-pid 2>"$work/dbus.log") ||
        fail "the session bus did not start"
    e2e_pids+=("$pid")
    export DBUS_SESSION_BUS_ADDRESS=$address
}

# bus_name_owned NAME: the name has an owner on the session bus.
bus_name_owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}
wait_bus_name() { wait_until 0 "bus name $1" bus_name_owned "$1"; }

# bus_name_pid NAME: the process id of the name's owner.
bus_name_pid() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID "$1" | sed 's/.* \([0-9]*\),.*/\1/'
}

# The jukebox on the session bus: its own commands and the desktop's media-player interface.
readonly jukebox_bus=com.quorvel.TavoroJukebox
readonly mpris_bus=org.mpris.MediaPlayer2.TavoroJukebox
# jukebox_call METHOD [ARG…]: a method of the jukebox's own interface (SendCommand, PowerOff…).
jukebox_call() {
    local method=$1
    shift
    gdbus call --session --dest "$jukebox_bus" --object-path /com/quorvel/TavoroJukebox \
        --method "$jukebox_bus.$method" "$@" >/dev/null || fail "the call $method failed"
}
# mpris_call [--dest NAME] METHOD: a method of MPRIS 2 (Raise, Quit, Player.Play…).
mpris_call() {
    local dest=$mpris_bus
    if [ "$1" = --dest ]; then
        dest=$2
        shift 2
    fi
    gdbus call --session --dest "$dest" --object-path /org/mpris/MediaPlayer2 \
        --method "org.mpris.MediaPlayer2.$1" >/dev/null || fail "the call $1 failed"
}
# player_property NAME: the player's property as gdbus prints it: (<'Playing'>,)
player_property() {
    gdbus call --session --dest "$mpris_bus" --object-path /org/mpris/MediaPlayer2 \
        --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player "$1"
}
player_property_has() { [[ $(player_property "$1") == *"$2"* ]]; }
wait_player_property() {
    wait_until 0 "player property $1 $2" player_property_has "$1" "$2"
}

# picker_window: the language picker, the program's only window of the dialog type.
picker_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$app_pid" '' 2>/dev/null); do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
wait_picker() {
    wait_until 0 "the language picker" picker_window
    picker_window
}

# remember_play_list NAME…: the jukebox finds a remembered play list of these songs of the
# songs folder, so it plays them in this order whatever order the folder lists them in.
remember_play_list() {
    local song
    for song in "$@"; do
        printf '%s\r\n' "$songs/$song.mp3"
    done >"$work/list.tvl"
    preset_setting Save/PlayListFileName "$work/list.tvl"
}

# make_song NAME BUFFERS: one generated song of BUFFERS buffers of about 23 ms.
make_song() {
    gst-launch-1.0 -q audiotestsrc num-buffers="$2" ! audioconvert ! lamemp3enc \
        ! filesink location="$songs/$1.mp3" >/dev/null
}
