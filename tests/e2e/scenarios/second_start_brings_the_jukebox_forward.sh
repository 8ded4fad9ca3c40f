# One jukebox at a time: a second start without a song, from the menu or in a folder, brings the
# running jukebox back from the task bar and to the front and ends with status 0, instead of
# starting a second jukebox; given a folder, it says that the running jukebox keeps its own songs.
# The names stay the first's, and no second media player appears. Once the first has ended, the
# next start is a jukebox of its own and takes the names.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
make_songs Alpha
mkdir -p "$work/other"

start_jukebox
first=$app_pid
wait_bus_name "$jukebox_bus"
win=$(wait_jukebox)

for way in plain menu folder; do
    xdotool windowminimize "$win"
    wait_until 0 "the jukebox to be minimised" has_wm_state "$win" _NET_WM_STATE_HIDDEN
    status=0
    case $way in
    plain) (cd "$work/other" && exec timeout 30 "$E2E_APP") 2>"$work/second.err" || status=$? ;;
    menu) timeout 30 "$E2E_APP" --music-folder 2>"$work/second.err" || status=$? ;;
    folder) timeout 30 "$E2E_APP" "$work/other" 2>"$work/second.err" || status=$? ;;
    esac
    [ "$status" -eq 0 ] || fail "the $way start ended with $status: $(cat "$work/second.err")"
    wait_until 0 "the jukebox to come back ($way)" lacks_wm_state "$win" _NET_WM_STATE_HIDDEN
    if [ "$way" = folder ]; then
        grep -q "keeps its own songs\|with its own songs" "$work/second.err" ||
            fail "the folder start said: $(cat "$work/second.err")"
    else
        [ ! -s "$work/second.err" ] || fail "the $way start said: $(cat "$work/second.err")"
    fi
    [ "$(xdotool search --onlyvisible --name "$jukebox_title\$" | wc -l)" -eq 1 ] ||
        fail "a second jukebox window showed ($way)"
    [ "$(playerctl -l)" = TavoroJukebox ] || fail "the desktop lists: $(playerctl -l | tr '\n' ' ')"
    [ "$(bus_name_pid "$jukebox_bus")" = "$first" ] || fail "the command name changed hands"
    [ "$(bus_name_pid "$mpris_bus")" = "$first" ] || fail "the media-player name changed hands"
done

mpris_call Quit
wait_exit
(cd "$work/other" && exec "$E2E_APP") >>"$work/app.log" 2>&1 &
app_pid=$!
wait_bus_name "$jukebox_bus"
owned_by_new() { [ "$(bus_name_pid "$1")" = "$app_pid" ]; }
wait_until 0 "the command name for the new jukebox" owned_by_new "$jukebox_bus"
wait_until 0 "the media-player name for the new jukebox" owned_by_new "$mpris_bus"
win=$(wait_jukebox)
"$E2E_APP" --send-command 0xF060 || fail "--send-command 0xF060 failed"
wait_exit
