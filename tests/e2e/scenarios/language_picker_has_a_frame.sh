# The language picker (system command 64 from another program) is a dialog with a border and no
# caption bar: the window manager draws the same thin border on all four sides, so its edge shows
# where it lies over the blue jukebox window. It keeps its size and keys; its title stays empty,
# so the desktop lists it under the program's name.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
make_songs Alpha
start_jukebox
wait_bus_name "$jukebox_bus"
win=$(wait_jukebox)

"$E2E_APP" --send-command 64 || fail "--send-command 64 failed"
picker=$(wait_language_picker)
# 267 x 136 dialog units of "Comic Sans MS" 8 pt (7, 15).
[ "$(window_size "$picker")" = "467 255" ] || fail "the picker is $(window_size "$picker")"
[ "$(xdotool getwindowname "$picker")" = "$(basename "$E2E_APP")" ] ||
    fail "the picker is named '$(xdotool getwindowname "$picker")'"
xprop -id "$picker" WM_CLASS | grep -q "\"$(basename "$E2E_APP")\"" ||
    fail "the picker's class: $(xprop -id "$picker" WM_CLASS)"

# The hints ask for decorations (flag 2) and of them only the border (2): no title, no menu.
hints=$(xprop -id "$picker" _MOTIF_WM_HINTS | sed -n 's/.*= //p')
read -r flags _ decorations _ <<<"$(tr -d ',' <<<"$hints")"
if [ $((flags & 2)) -eq 0 ] || [ $((decorations)) -ne 2 ]; then
    fail "the picker's hints: $hints"
fi

# The window manager drew it: the frame is as thick at the top as at the sides and the bottom.
frame_drawn() {
    local extents
    extents=$(xprop -id "$picker" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
    read -r left right top bottom <<<"$extents"
    [ "${left:-0}" -gt 0 ] && [ "$right" = "$left" ] && [ "$top" = "$left" ] &&
        [ "$bottom" = "$left" ]
}
wait_until 0 "a frame of one width all round (_NET_FRAME_EXTENTS)" frame_drawn

# On the screen: just outside the picker, on each side, lies the frame's colour, not the blue of
# the dialogs, which fills the picker just inside its edge. The client area's place is the X
# server's (xdotool counts the frame into the position).
px=$(xwininfo -id "$picker" | sed -n 's/.*Absolute upper-left X: *//p')
py=$(xwininfo -id "$picker" | sed -n 's/.*Absolute upper-left Y: *//p')
read -r pw ph <<<"$(window_size "$picker")"
screen=$work/screen.xwd
blue="0 80 143"
frame_on_screen() {
    xwd -silent -root -out "$screen"
    local inside outside colour
    inside=$(pixel_at "$screen" "$px" "$((py + ph / 2))")
    [ "$inside" = "$blue" ] || return 1
    colour=$(pixel_at "$screen" "$((px - 1))" "$((py + ph / 2))")
    [ "$colour" != "$blue" ] || return 1
    for outside in "$((px + pw)) $((py + ph / 2))" "$((px + pw / 2)) $((py - 1))" \
        "$((px + pw / 2)) $((py + ph))"; do
        [ "$(pixel_at "$screen" $outside)" = "$colour" ] || return 1
    done
}
wait_until 0 "the picker's frame on the screen" frame_on_screen

# Its keys: Esc closes it and chooses nothing.
key "$picker" Escape
wait_window_gone "$picker"
[ -z "$(setting Save/Language)" ] || fail "Esc stored language $(setting Save/Language)"
close_box "$win"
wait_exit
