# On Wayland itself (QT_QPA_PLATFORM=wayland) a start that hands over passes the launcher's
# activation token (XDG_ACTIVATION_TOKEN) to the running jukebox, which spends it on activating
# its window; the song plays and there is one jukebox. Where the compositor offers
# xdg-activation, the jukebox's Wayland protocol log shows the token handed to it; weston 10
# offers none, so there the scenario checks only that the hand-over works.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
. "$(dirname "$0")/../wayland.sh"
start_wayland_desktop
start_session_bus
song_buffers=1500 make_songs Alpha Beta
export QT_QPA_PLATFORM=wayland

WAYLAND_DEBUG=client start_jukebox
wait_bus_name "$mpris_bus"
wait_player_property CanPlay true

XDG_ACTIVATION_TOKEN=token-1 timeout 30 "$E2E_APP" "$songs/Beta.mp3" >"$work/second.log" 2>&1 ||
    fail "the hand-over ended with $?: $(cat "$work/second.log")"
url_is_beta() { [ "$(playerctl -p TavoroJukebox metadata xesam:url)" = "file://$songs/Beta.mp3" ]; }
wait_until 0 "the handed song to play" url_is_beta
wait_player_property PlaybackStatus "'Playing'"
[ "$(playerctl -l)" = TavoroJukebox ] || fail "the desktop lists: $(playerctl -l | tr '\n' ' ')"
if grep -q 'global([0-9]*, "xdg_activation_v1"' "$work/app.log"; then
    wait_until 0 "the token handed to the compositor" \
        grep -q 'xdg_activation_v1@[0-9]*\.activate("token-1"' "$work/app.log"
fi
mpris_call Quit
wait_exit
