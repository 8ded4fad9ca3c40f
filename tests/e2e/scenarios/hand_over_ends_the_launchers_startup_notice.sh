# The menu entry declares StartupNotify=true: the launcher gives each start a start-up id
# (DESKTOP_STARTUP_ID) and shows a busy cursor until a "remove" message for it reaches the root
# window. A fresh start sends it when its first window shows. A start that hands over to the
# running jukebox passes the id on, and the jukebox sends it within a second, for a start
# without a song (brought back from the task bar and to the front) and for "Open with" (the song
# plays); one that comes during the splash is answered at once too.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
song_buffers=1500 make_songs Alpha Beta
"$E2E_STARTUPWATCH" >"$work/notices" 2>&1 &
e2e_pids+=($!)
wait_until 0 "the start-up notice watcher" grep -qx watching "$work/notices"

# now_ms: the time in milliseconds.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# wait_notice_within ID MS: waits at most MS milliseconds for the removal of ID's notice.
wait_notice_within() {
    local deadline=$(($(now_ms) + $2))
    until grep -qx -e "remove: ID=$1" -e "remove: ID=\"$1\"" "$work/notices"; do
        [ "$(now_ms)" -le "$deadline" ] || fail "no removal of $1 within $2 ms: $(cat "$work/notices")"
        sleep 0.05
    done
}
# hand_over ID [ARGUMENT…]: a start from the launcher with start-up id ID, which must end at once
# with status 0, and the removal of its notice within a second after.
hand_over() {
    local id=$1
    shift
    DESKTOP_STARTUP_ID=$id timeout 30 "$E2E_APP" "$@" >>"$work/second.log" 2>&1 ||
        fail "the start $id ended with $?: $(cat "$work/second.log")"
    wait_notice_within "$id" 1000
}

export DESKTOP_STARTUP_ID=menu-1_TIME100
start_jukebox
unset DESKTOP_STARTUP_ID
wait_splash >/dev/null
wait_until 0 "the fresh start's removal" grep -qx "remove: ID=menu-1_TIME100" "$work/notices"
wait_bus_name "$jukebox_bus"
hand_over menu-2_TIME200 --music-folder
win=$(wait_jukebox)

xdotool windowminimize "$win"
wait_until 0 "the jukebox to be minimised" has_wm_state "$win" _NET_WM_STATE_HIDDEN
hand_over menu-3_TIME300 --music-folder
wait_until 0 "the jukebox to come back" lacks_wm_state "$win" _NET_WM_STATE_HIDDEN
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ]; }
wait_until 0 "the jukebox to take the focus" is_active

hand_over "files 4_TIME400" "$songs/Beta.mp3"
wait_title "$win" "$(echo "$songs/BETA" | tr '[:lower:]' '[:upper:]') - $jukebox_title"
# An id with a space travels quoted, as the notices write it.
grep -qx 'remove: ID="files 4_TIME400"' "$work/notices" || fail "the quoted removal is missing"
[ "$(xdotool search --onlyvisible --name "$jukebox_title\$" | wc -l)" -eq 1 ] ||
    fail "more than one jukebox window"
close_box "$win"
wait_exit
