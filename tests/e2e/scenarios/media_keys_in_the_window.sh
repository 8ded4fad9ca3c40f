# The keyboard's media keys pressed while the jukebox window has the focus do what the desktop's
# media controls do: Play turns it on, Next plays the next song, Pause and Stop turn it off.
. "$(dirname "$0")/../harness.sh"
start_desktop
song_buffers=1500 make_songs Alpha Beta Gamma

start_jukebox
win=$(wait_jukebox)
key "$win" XF86AudioPlay
wait_title "$win" "Alpha - $jukebox_title"
key "$win" XF86AudioPlay
key "$win" XF86AudioNext
wait_title "$win" "Beta - $jukebox_title"
key "$win" XF86AudioPause
wait_title "$win" "$jukebox_title"
key "$win" XF86AudioPause
key "$win" XF86AudioPlay
wait_title "$win" "Beta - $jukebox_title"
key "$win" XF86AudioStop
wait_title "$win" "$jukebox_title"
close_box "$win"
wait_exit
