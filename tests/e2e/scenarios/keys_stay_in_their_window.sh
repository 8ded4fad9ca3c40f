# Esc and Enter sent by xdotool to the About box or the language picker close that window only.
# xdotool key --window presses the key for real while the window has the keyboard, and sends
# the release to a window that is gone by then, so the key stays down and repeats into the
# jukebox window below: the jukebox goes on playing until the key is let go, and after all that
# its close box still closes it with the settings saved.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
make_songs Alpha Beta
remember_play_list Alpha Beta
about_title="About The Tavoro Jukebox"

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"

# send_to_dialog DIALOG KEY: the key sent to the dialog, which closes; then two songs go by
# while the key repeats, and the key is let go.
send_to_dialog() {
    activate "$1"
    xdotool key --window "$1" "$2" 2>/dev/null || true
    wait_window_gone "$1"
    wait_title "$win" "Beta - $jukebox_title"
    wait_title "$win" "Alpha - $jukebox_title"
    xdotool keyup "$2"
    jukebox_running || fail "$2 meant for a dialog ended the jukebox"
}

for keyname in Escape Return; do
    click "$win" "$(jukebox_button About)"
    send_to_dialog "$(wait_window "$about_title")" "$keyname"
    "$E2E_APP" --send-command 64 || fail "--send-command 64 failed"
    send_to_dialog "$(wait_picker)" "$keyname"
done
expect_setting Save/Language 1
close_box "$win"
wait_exit 0
[ -n "$(setting Window/XPos)" ] || fail "the close box saved no position"
