# A person turns the jukebox on in a folder of three songs, hears them in turn (the title follows
# each song), turns it off again (the title goes back), and closes the window with its close
# box: the window's place and the dancer are saved.
. "$(dirname "$0")/../harness.sh"
start_desktop
make_songs Alpha Beta Gamma

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
for song in Alpha Beta Gamma; do
    wait_title "$win" "$song - $jukebox_title"
done
click "$win" "$(jukebox_button TurnOff)"
wait_title "$win" "$jukebox_title"

close_box "$win"
wait_exit
expect_setting Save/IsMale 0
expect_setting Window/AlwaysOnTop 0
[ -n "$(setting Window/XPos)" ] && [ -n "$(setting Window/YPos)" ] || fail "position not saved"
