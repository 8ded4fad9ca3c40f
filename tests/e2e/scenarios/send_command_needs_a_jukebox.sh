# `tavoro-jukebox --send-command N` with nobody to take it: without a jukebox on the bus, or
# without any session bus, it says so and exits with 1; it never opens a window (it runs with
# no display at all) and never creates settings.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"

status=0
env -u DISPLAY "$E2E_APP" --send-command 48 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status without a session bus"
grep -q "no session bus" "$work/err" || fail "unclear message: $(cat "$work/err")"

start_session_bus
status=0
env -u DISPLAY "$E2E_APP" --send-command 64 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status without a jukebox"
grep -q "no jukebox is running" "$work/err" || fail "unclear message: $(cat "$work/err")"

status=0
env -u DISPLAY "$E2E_APP" --send-command twelve 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "a command that is no number gave exit status $status"
[ ! -e "$XDG_CONFIG_HOME/Quorvel" ] || fail "sending a command created settings"
