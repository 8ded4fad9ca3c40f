# A song on a network mount whose server has died stays in the play list while the jukebox plays
# round after round. A player that was reading it is killed, and the kernel keeps it for as long
# as the mount hangs; every later round skips that song at once instead of sending it to a new
# player, so the stuck players do not pile up, while the other songs play in turn.
. "$(dirname "$0")/../harness.sh"
. "$e2e_here/faults.sh"
start_desktop
# About 2 s each.
song_buffers=90 make_songs "1 Alpha" "2 Remote" "3 Gamma"
mkdir -p "$work/server"
mv "$songs/2 Remote.mp3" "$work/server/"
mount_hangfs "$work/server" "$work/remote"
hang_lookups "2 Remote.mp3"
mkdir -p "$work/lists"
printf '%s\r\n' "$songs/1 Alpha.mp3" "$work/remote/2 Remote.mp3" "$songs/3 Gamma.mp3" \
    >"$work/lists/rounds.tvl"
preset_setting Save/PlayListFileName "$work/lists/rounds.tvl"

start_jukebox "$work"
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "1 Alpha - $jukebox_title"
# The dead song costs one player, stuck in its lookup.
wait_hung lookup "2 Remote.mp3"
wait_title "$win" "3 Gamma - $jukebox_title"

# Round after round: each plays the two good songs; the dead one is skipped at once.
players() { pgrep -P "$app_pid" -x tavoro-player | wc -l; }
most=0
for round in 1 2 3 4; do
    wait_title "$win" "1 Alpha - $jukebox_title"
    wait_title "$win" "3 Gamma - $jukebox_title"
    n=$(players)
    [ "$n" -gt "$most" ] && most=$n
done
hung=$(hung_requests lookup "2 Remote.mp3")
echo "after 4 more rounds: at most $most player processes at a time; lookups of the dead song" \
    "left hanging: $hung"
# The running player and the one stuck on the mount.
[ "$most" -le 2 ] || fail "$most player processes: stuck players pile up"
[ "$hung" -eq 1 ] || fail "the dead song was looked up $hung times: every round got stuck"

close_box "$win"
wait_exit
