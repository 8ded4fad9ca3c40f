# The jukebox plays a song through the desktop's sound server (a private PulseAudio) while the
# player that decodes it is in its sandbox: every thread of the player runs under the seccomp
# filter and without new privileges, the server plays the player's stream, and the player's
# debug text says that the whole sandbox was in force.
. "$(dirname "$0")/../harness.sh"
. "$e2e_here/faults.sh"
start_desktop
start_sound_server
song_buffers=400 make_songs Solo
export TAVORO_DEBUG=1

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Solo - $jukebox_title"
wait_until 0 "a stream of the jukebox on the sound server" jukebox_stream
# Every player of the jukebox (one that is being replaced may still be ending beside it).
players=$(pgrep -P "$app_pid" -x tavoro-player) || fail "no player program runs"
threads=0
for status in $(for p in $players; do echo /proc/"$p"/task/*/status; done); do
    # A thread that ended between the listing and the read (the player starts and ends threads
    # for every song and sound) has nothing left to say.
    fields=$(cat "$status" 2>/dev/null) || continue
    grep -qx $'Seccomp:\t2' <<<"$fields" || fail "a thread of the player runs without the filter: $status"
    grep -qx $'NoNewPrivs:\t1' <<<"$fields" || fail "a thread of the player may gain privileges: $status"
    threads=$((threads + 1))
done
[ "$threads" -gt 2 ] || fail "the player has only $threads threads while it plays"
close_box "$win"
wait_exit
grep -q '^The player is sandboxed: no new privileges, seccomp, Landlock ABI [0-9]' "$work/app.log" ||
    fail "the player did not say it was sandboxed: $(cat "$work/app.log")"
