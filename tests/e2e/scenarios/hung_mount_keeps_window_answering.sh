# The second song of the play list lies on a network mount whose server has died: a lookup of
# its name never answers, as on a hard NFS, SMB or sshfs mount. Play Next reaches it while the
# first song plays: the window answers the window manager's pings within half a second all the
# while, the dead song ends within the player's bounds (5 s to answer a start, 10 s for a song
# that does not move), and the third song plays.
. "$(dirname "$0")/../harness.sh"
. "$e2e_here/faults.sh"
start_desktop
# About 46 s: the first song still plays when Play Next is pressed; about 9 s for the others.
song_buffers=2000 make_songs "1 Alpha"
song_buffers=400 make_songs "2 Remote" "3 Gamma"
mkdir -p "$work/server"
mv "$songs/2 Remote.mp3" "$work/server/"
mount_hangfs "$work/server" "$work/remote"
mkdir -p "$work/lists"
printf '%s\r\n' "$songs/1 Alpha.mp3" "$work/remote/2 Remote.mp3" "$songs/3 Gamma.mp3" \
    >"$work/lists/evening.tvl"
preset_setting Save/PlayListFileName "$work/lists/evening.tvl"

start_jukebox "$work"
win=$(wait_jukebox)
start_pingwatch "$win"
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "1 Alpha - $jukebox_title"

# The server dies.
hang_lookups "2 Remote.mp3"
click "$win" "$(jukebox_button PlayNext)"
pressed=$SECONDS
pressed_at=$(pingwatch_time)
# The player has 5 s to answer the dead song's start, then the next tick plays the third song;
# a loaded machine gets several times that.
c_plays() { title_is "$win" "3 Gamma - $jukebox_title"; }
while ! c_plays && [ $((SECONDS - pressed)) -lt 30 ]; do
    sleep 0.1
done
title=$(xdotool getwindowname "$win" 2>/dev/null || echo "(none)")
c_played=yes
c_plays || c_played=no
waited=$((SECONDS - pressed))
window_answered=yes
stop_pingwatch || window_answered=no
lookups=$(hung_requests lookup "2 Remote.mp3")
echo "Play Next pressed $pressed_at s into the watch; the third song played: $c_played" \
    "(after $waited s, title '$title'); lookups of the dead song left hanging: $lookups;" \
    "$pingwatch_verdict"

[ "$window_answered" = yes ] || fail "the window did not answer in time: $pingwatch_verdict"
[ "$c_played" = yes ] ||
    fail "the third song did not play within $waited s of Play Next (title '$title')"
# The dead song was reached: someone looked it up and was left hanging.
[ "$lookups" -gt 0 ] || fail "the song on the dead mount was never looked up"

close_box "$win"
wait_exit
