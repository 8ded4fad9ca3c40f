# On a Wayland session with Xwayland and no platform chosen, the jukebox runs on X11 through
# Xwayland (its window is an X window there, and the debug stream says so once), and its
# remembered place survives restarts instead of being replaced by a position Wayland cannot
# know.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
. "$(dirname "$0")/../wayland.sh"
start_wayland_desktop
start_session_bus
make_songs Alpha
unset QT_QPA_PLATFORM
export TAVORO_DEBUG=1
preset_setting Window/XPos 250
preset_setting Window/YPos 150

for run in 1 2; do
    start_jukebox
    # Found among the X server's windows: it runs on X11.
    win=$(wait_jukebox)
    wait_bus_name "$jukebox_bus"
    # The compositor's X window manager offers no close request (_NET_CLOSE_WINDOW): the
    # window's own close command arrives over the session bus instead, as from a task bar.
    "$E2E_APP" --send-command 61536 || fail "the close command failed"
    wait_exit
    expect_setting Window/XPos 250
    expect_setting Window/YPos 150
done
said=$(grep -c 'running on X11 through Xwayland' "$work/app.log" || true)
[ "$said" = 2 ] || fail "the choice of Xwayland was said $said times in two runs"
