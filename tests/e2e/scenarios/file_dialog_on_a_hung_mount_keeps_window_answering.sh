# The editor's Load dialog on a network mount whose server has died: its names no longer answer
# a lookup. The person goes to the mount, opens a folder there whose name does not answer, goes
# back, types the name of a file in another one that does not answer, and gives up with Esc.
# The jukebox window answers the window manager's pings within half a second all the while, and
# the editor goes on: a play list on the local disk is loaded next and saved again. The window
# closes as ever; the program's threads that wait on the dead mount hold its end until the mount
# lets them go (here, when it is detached and its connection aborted).
. "$(dirname "$0")/../harness.sh"
. "$e2e_here/faults.sh"
start_desktop
make_songs Alpha Beta
mkdir -p "$work/server/Music" "$work/server/Slow" "$work/lists"
cp "$songs/Alpha.mp3" "$work/server/Music/"
printf '%s\r\n' "$work/server/Music/Alpha.mp3" >"$work/server/Music/remote.tvl"
mount_hangfs "$work/server" "$work/remote"
printf '%s\r\n' "$songs/Beta.mp3" "$songs/Alpha.mp3" >"$work/lists/evening.tvl"

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button PlayList)"
ed=$(wait_window "$editor_title")
start_pingwatch "$win"

click "$ed" "$(editor_button Load)"
dialog=$(wait_window "Load Play List")
key "$dialog" ctrl+a
xdotool type --delay 5 "$work/remote"
xdotool key Return
# The server dies.
hang_lookups Slow
hang_lookups Music
# The mount's folders are listed (Music, Slow): the last one opens, and its reading waits.
key "$dialog" shift+Tab
xdotool key End Return
wait_hung lookup Slow
# Back on the mount, a name inside the other folder is looked at, and that look waits too.
xdotool key BackSpace
key "$dialog" ctrl+a
xdotool type --delay 5 "Music/remote.tvl"
xdotool key Return
wait_hung lookup Music
key "$dialog" Escape
wait_window_gone "$dialog"

# The editor goes on.
click "$ed" "$(editor_button Load)"
choose_in_file_dialog "Load Play List" "$work/lists/evening.tvl"
click "$ed" "$(editor_button Save)"
choose_in_file_dialog "Save Play List" "$work/lists/again.tvl"
wait_file "$work/lists/again.tvl"
[ "$(tvl_titles "$work/lists/again.tvl")" = "Beta Alpha" ] ||
    fail "the list loaded after the dead mount holds $(tvl_titles "$work/lists/again.tvl")"
window_answered_throughout
echo "$pingwatch_verdict"

close_box "$ed"
wait_window_gone "$ed"
close_box "$win"
wait_window_gone "$win"
unmount_hangfs
wait_exit
