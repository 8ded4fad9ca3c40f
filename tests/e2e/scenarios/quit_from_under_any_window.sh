# The desktop's Quit ends the jukebox from under whatever is open over it (the play-list editor,
# its file dialog, its message box, the About box, the language picker, the window's menu): each
# closes as its Cancel would, the settings are saved as by the close box, and the program ends
# with status 0. The jukebox window is the main window, not a modal one; the dialogs over it are.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
make_songs Alpha Beta
about_title="About The Tavoro Jukebox"

# open_over WIN KIND: opens a window of KIND over the jukebox and waits until it shows.
open_over() {
    local win=$1 editor
    case $2 in
    editor | "file dialog" | "message box")
        click "$win" "$(jukebox_button PlayList)"
        editor=$(wait_window "$editor_title")
        if [ "$2" = "file dialog" ]; then
            click "$editor" "$(editor_button Load)"
            wait_window "Load Play List" >/dev/null
        elif [ "$2" = "message box" ]; then
            # Nothing can be written into /sys: the save fails and says so.
            click "$editor" "$(editor_button Save)"
            choose_in_file_dialog "Save Play List" /sys/evening.tvl
            wait_window "Save Play List" >/dev/null
        fi
        ;;
    about)
        click "$win" "$(jukebox_button About)"
        wait_window "$about_title" >/dev/null
        ;;
    picker)
        "$E2E_APP" --send-command 64 || fail "--send-command 64 failed"
        wait_picker >/dev/null
        ;;
    menu)
        activate "$win"
        click "$win" "40 40" 3
        wait_until 0 "the window's menu" popup_menu_shown
        ;;
    esac
}

for kind in editor "file dialog" "message box" about picker menu; do
    rm -f "$conf"
    start_jukebox
    wait_bus_name "$mpris_bus"
    win=$(wait_jukebox)
    lacks_wm_state "$win" _NET_WM_STATE_MODAL || fail "the jukebox window is announced as modal"
    open_over "$win" "$kind"
    if [ "$kind" = about ]; then
        has_wm_state "$(wait_window "$about_title")" _NET_WM_STATE_MODAL ||
            fail "the About box is not modal"
    fi
    mpris_call Quit
    wait_exit 0
    [ -n "$(setting Window/XPos)" ] || fail "Quit from under the $kind saved no position"
    ! bus_name_owned "$mpris_bus" || fail "the name outlived the jukebox ($kind)"
done
