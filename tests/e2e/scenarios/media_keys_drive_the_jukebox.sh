# The desktop's media controls (MPRIS 2 over the session bus) drive the jukebox the way its
# buttons do: Play turns it on, the first song ends and the next follows by itself (announced
# with PropertiesChanged, seen by dbus-monitor), Next skips, Stop and PlayPause switch it, Raise
# brings a minimised window back and Quit closes it like the close box, saving the settings.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
# Alpha is short, so the jukebox moves on by itself; the others last long enough to watch.
make_song Alpha 20
make_song Beta 1500
make_song Gamma 1500
remember_play_list Alpha Beta Gamma

start_jukebox
wait_bus_name "$mpris_bus"
win=$(wait_jukebox)
player_property_has PlaybackStatus "'Stopped'" || fail "not Stopped at the start"
player_property_has CanGoNext false || fail "Next possible while off"

dbus-monitor --session "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',path='/org/mpris/MediaPlayer2'" \
    >"$work/monitor" 2>&1 &
e2e_pids+=($!)
wait_until 0 "dbus-monitor" grep -q NameAcquired "$work/monitor"

mpris_call Player.Play
player_property_has PlaybackStatus "'Playing'" || fail "Play did not turn the jukebox on"
wait_title "$win" "Beta - $jukebox_title"
announced_title() { grep -A1 'xesam:title' "$work/monitor" | grep -q "\"$1\""; }
wait_until 0 "PropertiesChanged for the auto-advance" announced_title Beta
grep -A1 'xesam:url' "$work/monitor" | grep -q "file://$songs/Beta.mp3" ||
    fail "the announced song has no URL of Beta.mp3"
player_property_has CanGoNext true || fail "CanGoNext is not true with three songs on"

mpris_call Player.Next
title_is "$win" "Gamma - $jukebox_title" || fail "Next did not play Gamma"
wait_until 0 "PropertiesChanged for Next" announced_title Gamma

mpris_call Player.Stop
title_is "$win" "$jukebox_title" || fail "Stop did not turn the jukebox off"
player_property_has PlaybackStatus "'Stopped'" || fail "not Stopped after Stop"
grep -A1 '"CanGoNext"' "$work/monitor" | grep -q 'boolean false' ||
    fail "no PropertiesChanged for Play Next going grey"
mpris_call Player.PlayPause
player_property_has PlaybackStatus "'Playing'" || fail "PlayPause did not turn it on"
wait_until 0 "the title of the song played" eval "! title_is $win '$jukebox_title'"
mpris_call Player.PlayPause
title_is "$win" "$jukebox_title" || fail "PlayPause did not turn it off"

# Raise brings the minimised window back.
xdotool windowminimize "$win"
wait_until 0 "the window minimised" has_wm_state "$win" _NET_WM_STATE_HIDDEN
mpris_call Raise
wait_until 0 "the window raised" lacks_wm_state "$win" _NET_WM_STATE_HIDDEN

# Quit closes like the close box: the settings are saved and the names go.
mpris_call Quit
wait_exit
[ -n "$(setting Window/XPos)" ] || fail "Quit saved no position"
expect_setting Window/AlwaysOnTop 0
! bus_name_owned "$jukebox_bus" || fail "the command name outlived the jukebox"
