# A person keeps the play list in another folder and a symbolic link to it in the music folder.
# Saving over the link from the editor (the proposed name, confirming the replacement) writes the
# list into the linked file: the link stays a link, and the file keeps its private permissions.
. "$(dirname "$0")/../harness.sh"
start_desktop
make_songs One Two

mkdir -p "$work/lists"
printf '/old/song.mp3\r\n' >"$work/lists/mine.tvl"
chmod 600 "$work/lists/mine.tvl"
ln -s "$work/lists/mine.tvl" "$songs/Play List.tvl"

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button PlayList)"
editor=$(wait_window "$jukebox_title Play List")
# Save, at its place in the template (148, 159) in dialog units of (6, 13).
click "$editor" "$((148 * 6 / 4 + 8)) $((159 * 13 / 8 + 6))"
chooser=$(wait_window "Save Play List")
key "$chooser" Return

# The file exists behind the link, so the chooser asks before it replaces it: answer Yes.
two_save_windows() { [ "$(xdotool search --onlyvisible --name '^Save Play List$' | wc -l)" -ge 2 ]; }
wait_until 0 "the question whether to replace the file" two_save_windows
xdotool key y
wait_until 0 "the chooser to close" eval '! find_window "Save Play List"'

expected=$(printf '%s\r\n' "$songs/One.mp3" "$songs/Two.mp3")
# The editor writes once the chooser has closed: on a loaded machine a moment later.
list_saved() { [ "$(cat "$work/lists/mine.tvl")" = "$expected" ]; }
wait_until 0 "the list to be saved through the link" list_saved
[ -L "$songs/Play List.tvl" ] || fail "the link became a plain file"
[ "$(readlink "$songs/Play List.tvl")" = "$work/lists/mine.tvl" ] || fail "the link changed"
[ "$(cat "$work/lists/mine.tvl")" = "$expected" ] || fail "the linked file holds: $(cat -A "$work/lists/mine.tvl")"
[ "$(stat -c %a "$work/lists/mine.tvl")" = 600 ] || fail "mode became $(stat -c %a "$work/lists/mine.tvl")"
[ "$(ls -A "$songs" | grep -c tavoro-save)" = 0 ] || fail "a temporary file was left"

close_box "$editor"
wait_window_gone "$editor"
close_box "$win"
wait_exit
