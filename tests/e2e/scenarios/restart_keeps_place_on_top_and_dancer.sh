# A person moves the jukebox window, keeps it on top, changes the dancer and closes it: the next
# start shows the same window at the same place, on top, with the other dancer. Esc and Enter
# end the window without saving anything.
. "$(dirname "$0")/../harness.sh"
start_desktop
make_songs Alpha

start_jukebox
win=$(wait_jukebox)
screenshot "$win" "$work/female.xwd"
picture_changed() { screenshot "$1" "$work/now.xwd" && ! same_picture "$work/now.xwd" "$2"; }
choose_from_menu "$win" "Change Dancer"
wait_until 0 "the other dancer" picture_changed "$win" "$work/female.xwd"
choose_from_menu "$win" "Always on top"
wait_until 0 "the window on top" has_wm_state "$win" _NET_WM_STATE_ABOVE
xdotool windowmove --sync "$win" 300 200
place=$(window_pos "$win")
screenshot "$win" "$work/male.xwd"
close_box "$win"
wait_exit
expect_setting Save/IsMale 1
expect_setting Window/AlwaysOnTop 1

for way in Escape Return; do
    cp "$conf" "$work/saved.conf"
    start_jukebox
    win=$(wait_jukebox)
    [ "$(window_pos "$win")" = "$place" ] || fail "restarted at $(window_pos "$win"), not $place"
    has_wm_state "$win" _NET_WM_STATE_ABOVE || fail "not on top after the restart"
    screenshot "$win" "$work/again.xwd"
    same_picture "$work/again.xwd" "$work/male.xwd" || fail "the dancer was not kept"
    # Another change that Esc or Enter must not save.
    choose_from_menu "$win" "Change Dancer"
    key "$win" "$way"
    wait_exit
    cmp -s "$conf" "$work/saved.conf" || fail "$way changed the settings"
done
