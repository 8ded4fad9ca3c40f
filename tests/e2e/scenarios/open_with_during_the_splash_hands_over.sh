# The jukebox takes its names on the bus as it starts: "Open with" while its splash still shows
# hands the song over instead of starting a second jukebox. The desktop sees the jukebox at once
# (stopped); the second start ends with status 0 before the window shows; the window then plays
# the song, and there is one jukebox: one window, one media player, the names its own.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
song_buffers=1500 make_songs Alpha Beta
mkdir -p "$work/elsewhere"

start_jukebox
splash=$(wait_splash)
wait_bus_name "$jukebox_bus"
wait_bus_name "$mpris_bus"
playerctl -l | grep -qx TavoroJukebox || fail "the desktop does not see the starting jukebox"
[ "$(playerctl -p TavoroJukebox status)" = Stopped ] || fail "the starting jukebox is not Stopped"

status=0
(cd "$work/elsewhere" && exec timeout 30 "$E2E_APP" "$songs/Beta.mp3") >>"$work/second.log" 2>&1 ||
    status=$?
[ "$status" -eq 0 ] || fail "the hand-over ended with $status: $(cat "$work/second.log")"
# Handed over while the splash still showed, or this scenario tested nothing of the splash.
is_viewable "$splash" || fail "the splash had gone before the hand-over ended"
! find_window "$jukebox_title" 327 >/dev/null || fail "the jukebox window showed before the hand-over ended"

win=$(wait_jukebox)
wait_title "$win" "$(echo "$songs/BETA" | tr '[:lower:]' '[:upper:]') - $jukebox_title"
wait_player_property PlaybackStatus "'Playing'"
[ "$(xdotool search --onlyvisible --name "$jukebox_title\$" | wc -l)" -eq 1 ] ||
    fail "more than one jukebox window"
[ "$(playerctl -l)" = TavoroJukebox ] || fail "the desktop lists: $(playerctl -l | tr '\n' ' ')"
[ "$(bus_name_pid "$jukebox_bus")" = "$app_pid" ] || fail "the command name is not the jukebox's"
[ "$(bus_name_pid "$mpris_bus")" = "$app_pid" ] || fail "the media-player name is not the jukebox's"
close_box "$win"
wait_exit
