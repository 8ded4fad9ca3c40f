# Forced onto Wayland itself (QT_QPA_PLATFORM=wayland), where no program learns where its window
# is, the jukebox starts, plays, keeps "Always on top" as chosen, closes with status 0 and leaves
# the remembered position as it was.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
. "$(dirname "$0")/../wayland.sh"
start_wayland_desktop
start_session_bus
song_buffers=400 make_songs Alpha
export QT_QPA_PLATFORM=wayland TAVORO_DEBUG=1
preset_setting Window/XPos 250
preset_setting Window/YPos 150
preset_setting Window/AlwaysOnTop 0

start_jukebox
wait_bus_name "$mpris_bus"
wait_player_property CanPlay true
mpris_call Player.Play
wait_player_property PlaybackStatus "'Playing'"
# "Always on top", chosen where the compositor may ignore it, is still the window's state.
jukebox_call SendCommand 32
"$E2E_APP" --send-command 61536 || fail "the close command failed"
wait_exit
expect_setting Window/XPos 250
expect_setting Window/YPos 150
expect_setting Window/AlwaysOnTop 1
grep -q 'through Xwayland' "$work/app.log" && fail "it chose Xwayland though Wayland was asked for"
true
