# A second jukebox started while one runs goes through its whole start and shows its window, but
# takes none of the names the first holds: commands still reach the first; the second is a media
# player of its own under an instance name. It waits for the names: when the first ends, the
# second takes the command name and the media-player name (giving up its instance name), so
# --send-command and the desktop's media controls reach the jukebox that still runs.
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
e2e_pids+=("$second")
wait_bus_name "$mpris_bus.instance$second"
second_shown() { xdotool search --onlyvisible --pid "$second" --name "^$jukebox_title\$" | grep -vqx "$first_win"; }
wait_until 0 "the second jukebox's window" second_shown
[ "$(bus_name_pid "$jukebox_bus")" = "$first" ] || fail "the command name changed hands"
[ "$(bus_name_pid "$mpris_bus")" = "$first" ] || fail "the media-player name changed hands"

mpris_call --dest "$mpris_bus.instance$second" Quit
wait_until 0 "the second jukebox to end" eval "! kill -0 $second"
jukebox_running || fail "the first jukebox ended too"

(cd "$work/other" && exec "$E2E_APP") >>"$work/second.log" 2>&1 &
second=$!
e2e_pids+=("$second")
wait_bus_name "$mpris_bus.instance$second"
mpris_call Quit
wait_exit
owned_by_second() { [ "$(bus_name_pid "$1")" = "$second" ]; }
wait_until 0 "the command name for the second" owned_by_second "$jukebox_bus"
wait_until 0 "the media-player name for the second" owned_by_second "$mpris_bus"
wait_until 0 "the instance name to go" eval "! bus_name_owned $mpris_bus.instance$second"
app_pid=$second
"$E2E_APP" --send-command 0xF060 || fail "--send-command 0xF060 failed"
wait_exit
