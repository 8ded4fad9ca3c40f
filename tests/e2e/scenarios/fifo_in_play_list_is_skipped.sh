# The remembered play list names a FIFO between two songs, with a writer that sent 3 KB of an
# MP3 and then holds the pipe open (as a mount that hangs in the middle of a read): the jukebox
# skips it without opening it, keeps it in the list, and goes round the list again.
. "$(dirname "$0")/../harness.sh"
start_desktop
make_songs "1 Alpha" "3 Gamma"
mkfifo "$songs/2 stalled.mp3"
# The writer waits for a reader that never comes; it is ended with the scenario.
{ head -c 3000 "$songs/1 Alpha.mp3"; exec sleep 600; } >"$songs/2 stalled.mp3" &
e2e_pids+=($!)
mkdir -p "$work/lists"
printf '%s\r\n' "$songs/1 Alpha.mp3" "$songs/2 stalled.mp3" "$songs/3 Gamma.mp3" \
    >"$work/lists/evening.tvl"
preset_setting Save/PlayListFileName "$work/lists/evening.tvl"

start_jukebox "$work"
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
for song in "1 Alpha" "3 Gamma" "1 Alpha" "3 Gamma"; do
    wait_title "$win" "$song - $jukebox_title"
done

close_box "$win"
wait_exit
