# The second song of the play list lies on a network mount whose server dies while the song
# plays: from then on its reads never answer. The song's title shows, the song ends once it has
# not moved for the player's bound (10 s), and the third song plays; the window answers the
# window manager's pings within half a second all the while.
. "$(dirname "$0")/../harness.sh"
. "$e2e_here/sessionbus.sh"
. "$e2e_here/faults.sh"
start_desktop
start_session_bus
# About 0.7 s, then about 9 s each.
make_songs "1 Alpha"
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
wait_title "$win" "2 Remote - $jukebox_title"
# The song plays from the mount for a while (its position reaches 2 s), then the server dies.
position_us() {
    local answer re='int64 ([0-9]+)'
    answer=$(player_property Position) || return 1
    [[ $answer =~ $re ]] && echo "${BASH_REMATCH[1]}"
}
remote_song_moved() {
    title_is "$win" "2 Remote - $jukebox_title" && [ "$(position_us)" -ge 2000000 ]
}
wait_until 0 "the song on the mount to play 2 s" remote_song_moved
hang_reads "2 Remote.mp3" 0
wait_hung read "2 Remote.mp3"
hung=$SECONDS
hung_at=$(pingwatch_time)
hung_line=$(grep -F "hung read 2 Remote.mp3 " "$hangfs_log" | head -n 1)
# The player has 10 s to notice a song that does not move, and a loaded machine twice that.
c_plays() { title_is "$win" "3 Gamma - $jukebox_title"; }
while ! c_plays && [ $((SECONDS - hung)) -lt 30 ]; do
    sleep 0.1
done
title=$(xdotool getwindowname "$win" 2>/dev/null || echo "(none)")
c_played=yes
c_plays || c_played=no
waited=$((SECONDS - hung))
window_answered=yes
stop_pingwatch || window_answered=no
echo "a read of the song hung $hung_at s into the watch ($hung_line); the third song played:" \
    "$c_played (after $waited s, title '$title'); $pingwatch_verdict"

[ "$window_answered" = yes ] || fail "the window did not answer in time: $pingwatch_verdict"
[ "$c_played" = yes ] ||
    fail "the third song did not play within $waited s of the hung read (title '$title')"

close_box "$win"
wait_exit
