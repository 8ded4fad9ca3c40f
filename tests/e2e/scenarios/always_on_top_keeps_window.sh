# "Always on top" from the window's menu keeps the same window where it is and only changes
# its stacking: the window manager sees _NET_WM_STATE_ABOVE come and go, the songs go on, and
# the close saves the choice, which the next start takes up again. Tried from both starting
# states.
. "$(dirname "$0")/../harness.sh"
start_desktop
make_songs Alpha

# on_top_state WIN: 1 when the window manager keeps the window above the others, else 0.
on_top_state() { if has_wm_state "$1" _NET_WM_STATE_ABOVE; then echo 1; else echo 0; fi; }
on_top_is() {
    jukebox_running || fail "the program ended on 'Always on top'"
    [ "$(on_top_state "$1")" = "$2" ]
}
wait_on_top() { wait_until 0 "on-top state $2" on_top_is "$1" "$2"; }

preset_setting Window/XPos 200
preset_setting Window/YPos 150
preset_setting Window/AlwaysOnTop 0
for start in 0 1; do
    flipped=$((1 - start))
    expect_setting Window/AlwaysOnTop "$start"
    start_jukebox
    win=$(wait_jukebox)
    wait_on_top "$win" "$start"
    before=$(window_pos "$win")
    click "$win" "$(jukebox_button TurnOn)"
    wait_title "$win" "Alpha - $jukebox_title"

    choose_from_menu "$win" "Always on top"
    wait_on_top "$win" "$flipped"
    jukebox_running || fail "the program ended on 'Always on top'"
    is_viewable "$win" || fail "the window was hidden or replaced"
    [ "$(window_pos "$win")" = "$before" ] || fail "the window moved from $before to $(window_pos "$win")"
    title_is "$win" "Alpha - $jukebox_title" || fail "the song stopped"

    close_box "$win"
    wait_exit
    expect_setting Window/AlwaysOnTop "$flipped"
done
