# A second jukebox waits for the names the first holds: when the first ends, the second takes
# the command name and the media-player name (giving up its instance name), so --send-command
# and the desktop's media controls reach the jukebox that still runs.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
make_songs Alpha
mkdir -p "$work/other"

start_jukebox
first=$app_pid
wait_bus_name "$jukebox_bus"
first_win=$(wait_jukebox)

(cd "$work/other" && exec "$E2E_APP") >>"$work/second.log" 2>&1 &
second=$!
app_pid_second=$second
e2e_pids+=("$second")
wait_bus_name "$mpris_bus.instance$second"
[ "$(bus_name_pid "$jukebox_bus")" = "$first" ] || fail "the command name changed hands"

mpris_call Quit
wait_exit
owned_by_second() { [ "$(bus_name_pid "$1")" = "$second" ]; }
wait_until 0 "the command name for the second" owned_by_second "$jukebox_bus"
wait_until 0 "the media-player name for the second" owned_by_second "$mpris_bus"
wait_until 0 "the instance name to go" eval "! bus_name_owned $mpris_bus.instance$second"

# The second plays songs of its own folder: none, so Play does nothing; its window closes by
# the command sent to the name it took over.
app_pid=$app_pid_second
"$E2E_APP" --send-command 0xF060 || fail "--send-command 0xF060 failed"
wait_exit
