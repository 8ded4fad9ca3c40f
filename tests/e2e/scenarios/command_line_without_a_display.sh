# What needs no window works without a display (no DISPLAY, no WAYLAND_DISPLAY): --help and
# --version answer with status 0 and touch nothing; a song is handed to the jukebox that runs, and
# a start without one brings it to the front. With no jukebox to hand over to, the program says
# that a new one needs a display and ends with status 1 (no abort), and a wrong option is refused
# with the usage and status 2.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
no_display() { env -u DISPLAY -u WAYLAND_DISPLAY "$E2E_APP" "$@"; }

status=0
no_display --help >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "--help without a display ended with $status: $(cat "$work/err")"
grep -q "^usage: tavoro-jukebox" "$work/out" || fail "--help said: $(cat "$work/out")"
grep -q -- "--send-command N" "$work/out" || fail "--help does not name --send-command"
no_display --version >"$work/out" || fail "--version without a display failed"
grep -qx "tavoro-jukebox [0-9][0-9.]*" "$work/out" || fail "--version said: $(cat "$work/out")"
status=0
no_display --shuffle 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "a wrong option gave $status"
grep -q "unknown option --shuffle" "$work/err" || fail "unclear refusal: $(cat "$work/err")"

start_session_bus
song_buffers=1500 make_songs Alpha Beta
status=0
no_display "$songs/Beta.mp3" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "with no jukebox and no display: status $status"
grep -q "no display" "$work/err" || fail "unclear message: $(cat "$work/err")"
[ ! -e "$XDG_CONFIG_HOME/Quorvel" ] || fail "the command line created settings"

start_desktop
start_jukebox
wait_bus_name "$jukebox_bus"
win=$(wait_jukebox)
no_display "$songs/Beta.mp3" || fail "the song was not handed over without a display"
wait_title "$win" "$(echo "$songs/BETA" | tr '[:lower:]' '[:upper:]') - $jukebox_title"
wait_player_property PlaybackStatus "'Playing'"

xdotool windowminimize "$win"
wait_until 0 "the jukebox to be minimised" has_wm_state "$win" _NET_WM_STATE_HIDDEN
no_display || fail "a start without a song and without a display did not hand over"
wait_until 0 "the jukebox to come back" lacks_wm_state "$win" _NET_WM_STATE_HIDDEN
no_display --send-command 48 || fail "--send-command without a display failed"
wait_until 0 "the power-off command" player_property_has CanGoNext false
close_box "$win"
wait_exit
