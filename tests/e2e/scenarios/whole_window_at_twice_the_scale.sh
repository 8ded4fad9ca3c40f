# At twice the screen scale (QT_SCALE_FACTOR=2) the jukebox window is the same window at twice
# the size: reduced to the normal size its picture is the one at scale 1, nothing clipped,
# misplaced or missing.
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

export QT_SCALE_FACTOR=2
start_jukebox
# The window's title is the same; it is twice as wide.
win=$(wait_window "$jukebox_title" 654)
settled_screenshot "$win" "$work/scale2.xwd"
close_box "$win"
wait_exit
"$E2E_PICTURECOMPARE" "$work/scale1.xwd" "$work/scale2.xwd" 2 6 "$work/scale2-reduced.png" ||
    fail "the window at twice the scale is not the window at scale 1"
