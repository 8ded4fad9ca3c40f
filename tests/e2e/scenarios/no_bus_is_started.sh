# Without a session bus in the environment neither the jukebox nor --send-command starts one of
# their own (D-Bus's "autolaunch" through dbus-launch, where dbus-x11 is installed, would leave a
# bus daemon behind): --send-command says so on one line and ends with status 1, the jukebox runs
# and closes as always, and no bus daemon of this scenario's HOME is left.
. "$(dirname "$0")/../harness.sh"
start_desktop
[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "a session bus is set"
make_songs Alpha

# bus_daemons_of_ours: the bus daemons started with this scenario's HOME.
bus_daemons_of_ours() {
    local pid
    for pid in $(pgrep -x dbus-daemon); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "HOME=$HOME" && echo "$pid"
    done
    return 0
}
no_bus_left() {
    [ -z "$(bus_daemons_of_ours)" ] || fail "a bus daemon was started: $(bus_daemons_of_ours)"
    [ ! -e "$HOME/.dbus" ] || fail "a bus was launched: $(ls -R "$HOME/.dbus")"
}

status=0
"$E2E_APP" --send-command 48 >"$work/send.out" 2>"$work/send.err" || status=$?
[ "$status" -eq 1 ] || fail "--send-command ended with $status"
[ ! -s "$work/send.out" ] || fail "--send-command wrote: $(cat "$work/send.out")"
[ "$(cat "$work/send.err")" = "tavoro-jukebox: no session bus" ] ||
    fail "--send-command said: $(cat "$work/send.err")"
no_bus_left

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"
close_box "$win"
wait_exit
no_bus_left
if grep -q 'QDBus\|D-Bus' "$work/app.log"; then
    fail "the jukebox warned about the bus: $(cat "$work/app.log")"
fi
