# On a machine without a session bus the jukebox starts, plays and closes as always, and says
# once on its debug output why it is not on the bus.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "a session bus is set"
make_songs Alpha Beta
remember_play_list Alpha Beta
export TAVORO_DEBUG=1

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"
wait_title "$win" "Beta - $jukebox_title"
close_box "$win"
wait_exit
[ "$(grep -c 'No session bus' "$work/app.log")" -eq 1 ] || fail "not one word about the bus"
[ -n "$(setting Window/XPos)" ] || fail "no settings saved"
