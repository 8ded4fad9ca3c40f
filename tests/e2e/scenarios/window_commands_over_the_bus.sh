# Other programs send the jukebox window its system commands over the session bus, with
# `tavoro-jukebox --send-command N` or gdbus: 48 (and PowerOff) switch the power flag off while
# the song goes on under its title; 64 (and ChooseLanguage) open the language picker, whose
# "Polski" writes language 16, whose Esc and window-manager close write nothing, and whose Enter
# chooses the default "U. S. English"; maximize is refused, minimize done.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
make_song Alpha 1500
make_song Beta 1500
remember_play_list Alpha Beta

start_jukebox
wait_bus_name "$jukebox_bus"
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"
wait_player_property CanGoNext true

"$E2E_APP" --send-command 48 || fail "--send-command 48 failed"
wait_player_property PlaybackStatus "'Stopped'"
# The power flag alone: the title stays, Play Next goes grey, the song goes on.
title_is "$win" "Alpha - $jukebox_title" || fail "48 changed the title"
player_property_has CanGoNext false || fail "Play Next still enabled after 48"
# The power button, still showing TurnOff, turns the jukebox on again.
click "$win" "$(jukebox_button TurnOn)"
wait_player_property PlaybackStatus "'Playing'"
jukebox_call PowerOff
wait_player_property PlaybackStatus "'Stopped'"
title_is "$win" "Alpha - $jukebox_title" || fail "PowerOff changed the title"

"$E2E_APP" --send-command 64 || fail "--send-command 64 failed"
wait_until 0 "the language picker" picker_window
picker=$(picker_window)
read -r width height <<<"$(window_size "$picker")"
# "Polski" sits at 7, 91 of the 267 x 136 template and is 50 x 14 large: click its middle.
click "$picker" "$((32 * width / 267)) $((98 * height / 136))"
wait_setting Save/Language 16
wait_until 0 "the picker to close" eval '! picker_window'

jukebox_call ChooseLanguage
wait_until 0 "the language picker" picker_window
key "$(picker_window)" Escape
wait_until 0 "the picker to close" eval '! picker_window'
expect_setting Save/Language 16
# The picker has no caption bar, but the window manager can still close it (Alt+F4): that
# writes nothing either. Enter presses the focused default button, "U. S. English" (1).
jukebox_call ChooseLanguage
wait_until 0 "the language picker" picker_window
close_box "$(picker_window)"
wait_until 0 "the picker to close" eval '! picker_window'
expect_setting Save/Language 16
jukebox_call ChooseLanguage
wait_until 0 "the language picker" picker_window
key "$(picker_window)" Return
wait_setting Save/Language 1
wait_until 0 "the picker to close" eval '! picker_window'

jukebox_call SendCommand 0xF030
jukebox_call SendCommand 0xF020
wait_until 0 "the window minimised" has_wm_state "$win" _NET_WM_STATE_HIDDEN
lacks_wm_state "$win" _NET_WM_STATE_MAXIMIZED_VERT || fail "0xF030 maximised the window"
jukebox_call SendCommand 0xF120
wait_until 0 "the window restored" lacks_wm_state "$win" _NET_WM_STATE_HIDDEN

"$E2E_APP" --send-command 0xF060 || fail "--send-command 0xF060 failed"
wait_exit
[ -n "$(setting Window/XPos)" ] || fail "close saved no position"
