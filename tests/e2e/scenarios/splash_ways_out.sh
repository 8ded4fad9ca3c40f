# Every way the splash ends leads to the jukebox window: a click on the picture, Esc, Enter,
# Alt+F4, waiting for its time-out, and waiting after it was minimised and brought back.
. "$(dirname "$0")/../harness.sh"
start_desktop

minimise_and_restore() {
    xdotool windowminimize "$1"
    wait_until 0 "the splash to be minimised" has_wm_state "$1" _NET_WM_STATE_HIDDEN
    wmctrl -i -a "$1"
    wait_until 0 "the splash to come back" lacks_wm_state "$1" _NET_WM_STATE_HIDDEN
}

for way in click Escape Return alt+F4 time-out minimise-and-restore; do
    start_jukebox
    splash=$(wait_splash)
    case $way in
    click) click "$splash" "160 120" ;;
    time-out) ;;
    minimise-and-restore) minimise_and_restore "$splash" ;;
    *) key "$splash" "$way" ;;
    esac
    win=$(wait_jukebox) || fail "after $way: no jukebox window"
    window_gone "$splash" || fail "after $way: the splash is still shown"
    close_box "$win"
    wait_exit
done
