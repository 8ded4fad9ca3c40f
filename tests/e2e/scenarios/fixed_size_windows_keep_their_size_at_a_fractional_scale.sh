# At a screen scale of 1.75 under openbox the fixed-size windows get their whole size: the
# jukebox window, the play-list editor, and the message boxes of a Save (the editor's warning
# that a song was left out of the saved list, and the file chooser's question whether to replace
# the list) ask the window manager for no resize steps, have one smallest and largest size and that
# size on the screen, and the editor's and the boxes' bottom rows are painted like the rows above.
. "$(dirname "$0")/../harness.sh"
start_desktop
make_songs One Two
# A song whose name holds a line break, which a play list cannot keep: a Save says so.
cp "$songs/One.mp3" "$songs/Line"$'\n'"Break.mp3"
export QT_SCALE_FACTOR=1.75

# xprop's reading of a window's size hints.
hints() { xprop -id "$1" WM_NORMAL_HINTS; }
hint_size() { hints "$1" | sed -n "s/.*program [a-z]* $2 size: \([0-9]*\) by \([0-9]*\)/\1 \2/p"; }
# A fixed-size window: no resize steps (or steps of one pixel), one smallest and largest size,
# and that size on the screen.
expect_fixed_size() {
    local win=$1 what=$2 min
    min=$(hint_size "$win" minimum)
    [ -n "$min" ] && [ "$min" = "$(hint_size "$win" maximum)" ] ||
        fail "$what is not of one size: $(hints "$win")"
    hints "$win" | grep 'resize increment' | grep -vq ': 1 by 1$' &&
        fail "$what asks for resize steps: $(hints "$win")"
    wait_until 0 "$what to get its size, $min" eval '[ "$(window_size "$win")" = "$min" ]'
}
# The bytes of a row of an xwd picture (-1 the last), in hex.
xwd_field() { od -An -tu4 --endian=big -j $((4 * $2)) -N4 "$1" | tr -d ' '; }
xwd_row() {
    local file=$1 row=$2 header height line colours
    header=$(xwd_field "$file" 0)
    height=$(xwd_field "$file" 5)
    line=$(xwd_field "$file" 12)
    colours=$(xwd_field "$file" 19)
    [ "$row" -ge 0 ] || row=$((height + row))
    od -An -tx1 -v -j $((header + 12 * colours + line * row)) -N "$line" "$file" | tr -d ' \n'
}
# The window's bottom row is painted as the row above it (its plain margin), not left out.
expect_bottom_row_painted() {
    settled_screenshot "$1" "$work/fixed.xwd"
    [ "$(xwd_row "$work/fixed.xwd" -1)" = "$(xwd_row "$work/fixed.xwd" -2)" ] ||
        fail "the bottom row of $2 is not painted"
}

start_jukebox
win=$(wait_window "$jukebox_title" 572)
expect_fixed_size "$win" "the jukebox window"

read -r x y <<<"$(jukebox_button PlayList)"
click "$win" "$((x * 7 / 4)) $((y * 7 / 4))"
editor=$(wait_window "$editor_title")
expect_fixed_size "$editor" "the editor"
expect_bottom_row_painted "$editor" "the editor"

# Save, at its place in the template (148, 159) in dialog units of (6, 13), at the scale; the
# chooser proposes "Play List.tvl".
save() {
    click "$editor" "$(((148 * 6 / 4 + 8) * 7 / 4)) $(((159 * 13 / 8 + 6) * 7 / 4))"
    chooser=$(wait_window "Save Play List")
    key "$chooser" Return
}
two_save_windows() { [ "$(xdotool search --onlyvisible --name '^Save Play List$' | wc -l)" -ge 2 ]; }
# The warning that the song whose name holds a line break was left out of the saved list.
expect_warning() {
    wait_window_gone "$chooser"
    local warning
    warning=$(wait_window "Save Play List")
    expect_fixed_size "$warning" "the warning"
    expect_bottom_row_painted "$warning" "the warning"
    key "$warning" Return
    wait_window_gone "$warning"
}

save
expect_warning

# Saved again, the list exists: the chooser asks whether to replace it.
save
wait_until 0 "the question whether to replace the file" two_save_windows
question=$(xdotool search --onlyvisible --name '^Save Play List$' | grep -vx "$chooser" | tail -1)
expect_fixed_size "$question" "the question whether to replace the file"
expect_bottom_row_painted "$question" "the question whether to replace the file"
key "$question" y
expect_warning

close_box "$editor"
wait_window_gone "$editor"
close_box "$win"
wait_exit
