# At one and a half times the screen scale (QT_SCALE_FACTOR=1.5), the scale between the whole
# ones where edges fall between device pixels, the jukebox window is the same window at one and a
# half times the size: reduced smoothly to the normal size its picture is the one at scale 1,
# nothing clipped, misplaced or missing.
. "$(dirname "$0")/../harness.sh"
: "${E2E_PICTURECOMPARE:?E2E_PICTURECOMPARE must name the picture comparison}"
start_desktop
make_songs Alpha
preset_setting Window/XPos 10
preset_setting Window/YPos 10

start_jukebox
win=$(wait_jukebox)
settled_screenshot "$win" "$work/scale1.xwd"
close_box "$win"
wait_exit

export QT_SCALE_FACTOR=1.5
start_jukebox
# The window's title is the same; it is 327 × 1.5 = 490.5 pixels wide, its edge rounded either
# way (the splash, 320 pixels at scale 1, is 480).
jukebox_at_one_and_a_half() { find_window "$jukebox_title" 490 || find_window "$jukebox_title" 491; }
wait_until 0 "the jukebox window at 1.5" eval 'jukebox_at_one_and_a_half >"$work/window"'
win=$(cat "$work/window")
settled_screenshot "$win" "$work/scale1.5.xwd"
close_box "$win"
wait_exit
"$E2E_PICTURECOMPARE" "$work/scale1.xwd" "$work/scale1.5.xwd" 1.5 8 "$work/scale1.5-reduced.png" ||
    fail "the window at one and a half times the scale is not the window at scale 1"
