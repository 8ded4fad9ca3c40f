# A jukebox that does not answer (stopped with SIGSTOP) still holds its names: a second start,
# with a song ("Open with") or without, waits its bound for it and then says on standard error
# that the running jukebox does not answer and ends with status 1, without starting a second
# jukebox behind its back. It ends its own launcher's start-up notice, so the launcher does not
# spin. The first, running again, goes on as the one jukebox.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
song_buffers=1500 make_songs Alpha Beta
"$E2E_STARTUPWATCH" >"$work/notices" 2>&1 &
e2e_pids+=($!)
wait_until 0 "the start-up notice watcher" grep -qx watching "$work/notices"

start_jukebox
wait_bus_name "$jukebox_bus"
win=$(wait_jukebox)
kill -STOP "$app_pid"

n=0
for song in "$songs/Beta.mp3" ""; do
    n=$((n + 1))
    status=0
    started=$SECONDS
    DESKTOP_STARTUP_ID="launch-$n-1_TIME$n" timeout 60 "$E2E_APP" ${song:+"$song"} \
        >"$work/second.out" 2>"$work/second.err" || status=$?
    [ "$status" -eq 1 ] || fail "start $n ended with $status: $(cat "$work/second.err")"
    grep -q "the running jukebox does not answer" "$work/second.err" ||
        fail "start $n said: $(cat "$work/second.err")"
    [ $((SECONDS - started)) -ge 9 ] || fail "start $n did not wait its bound"
    grep -qx "remove: ID=launch-$n-1_TIME$n" "$work/notices" ||
        fail "start $n left its launcher's notice: $(cat "$work/notices")"
    [ "$(xdotool search --onlyvisible --name "$jukebox_title\$" | wc -l)" -eq 1 ] ||
        fail "start $n showed a second window"
    [ "$(bus_name_pid "$jukebox_bus")" = "$app_pid" ] || fail "the command name changed hands"
    [ "$(bus_name_pid "$mpris_bus")" = "$app_pid" ] || fail "the media-player name changed hands"
done

kill -CONT "$app_pid"
[ "$(playerctl -l)" = TavoroJukebox ] || fail "the desktop lists: $(playerctl -l | tr '\n' ' ')"
mpris_call Quit
wait_exit
