# Helpers of the scenarios in which the world outside the jukebox fails on purpose, sourced after
# harness.sh: a private sound server that can be stopped or have its output held, a file system
# whose lookups or reads never answer, the watch of whether the window answers, and a player
# program that dies before it is ready. ctest names the tools in E2E_HANGFS and E2E_PINGWATCH.

# --- The sound server -------------------------------------------------------------------------

# start_sound_server: a private PulseAudio with a null sink, which the jukebox's songs and sounds
# reach as they would a desktop's (the tests' fakesink is set aside). Ended with the scenario.
start_sound_server() {
    unset TAVORO_AUDIO_SINK
    mkdir -p "$XDG_RUNTIME_DIR/pulse"
    cat >"$work/pulse.pa" <<PA
load-module module-null-sink sink_name=nullsink
load-module module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse/native
set-default-sink nullsink
PA
    pulseaudio -n -F "$work/pulse.pa" --exit-idle-time=-1 --daemonize=yes --use-pid-file=yes \
        2>"$work/pulse.log" || fail "the private sound server did not start"
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
    # A stopped server takes no signal but SIGCONT: let it go on, so that it can be ended.
    e2e_on_exit+=(continue_sound_server)
}

sound_server_pid() { cat "$XDG_RUNTIME_DIR/pulse/pid"; }
# stop_sound_server / continue_sound_server: the server freezes (SIGSTOP) and goes on (SIGCONT),
# as one that deadlocks or is held by a debugger: its socket stays open, nothing answers.
stop_sound_server() { kill -STOP "$(sound_server_pid)"; }
continue_sound_server() {
    [ ! -f "$XDG_RUNTIME_DIR/pulse/pid" ] || kill -CONT "$(sound_server_pid)"
}

# sink_state: the null sink's state (RUNNING, IDLE or SUSPENDED).
sink_state() { pactl list sinks short 2>/dev/null | awk '$2 == "nullsink" { print $NF }'; }
sink_is() { [ "$(sink_state)" = "$1" ]; }
# suspend_sink / resume_sink: the server holds its output (as for a device that changes, or a
# user's suspend) and lets it go again; each waits until the server reports the new state.
suspend_sink() {
    pactl suspend-sink nullsink 1 || fail "the sink could not be suspended"
    wait_until 0 "the sink to be suspended" sink_is SUSPENDED
}
resume_sink() {
    pactl suspend-sink nullsink 0 || fail "the sink could not be resumed"
    wait_until 0 "the sink to be resumed" eval '! sink_is SUSPENDED'
}

# jukebox_stream: the server plays a stream of the jukebox: a song or a sound, from the jukebox's
# process or its player's.
jukebox_stream() {
    pactl list sink-inputs 2>/dev/null |
        grep -Eq "application.process.binary = \"($(basename "$E2E_APP")|tavoro-player)\""
}

# --- A file system that hangs -----------------------------------------------------------------

hangfs_pid=
hangfs_control=$work/hangfs.rules
hangfs_log=$work/hangfs.log

# mount_hangfs BACKING MOUNTPOINT: mounts the tests' hanging file system over MOUNTPOINT (made
# if missing), mirroring BACKING read-only; it answers everything until told otherwise. Skips
# the scenario where no FUSE file system can be mounted (not root, no /dev/fuse).
mount_hangfs() {
    : "${E2E_HANGFS:?E2E_HANGFS must name the hanging file system}"
    mkdir -p "$2"
    : >"$hangfs_control"
    "$E2E_HANGFS" "$1" "$2" "$hangfs_control" >"$hangfs_log" 2>&1 &
    hangfs_pid=$!
    e2e_on_exit+=(unmount_hangfs)
    local deadline=$((SECONDS + E2E_TIMEOUT)) status=0
    until grep -qx ready "$hangfs_log"; do
        if ! kill -0 "$hangfs_pid" 2>/dev/null; then
            wait "$hangfs_pid" || status=$?
            hangfs_pid=
            [ "$status" -ne "$e2e_skipped" ] || skip "$(cat "$hangfs_log")"
            fail "the hanging file system ended with status $status: $(cat "$hangfs_log")"
        fi
        [ $SECONDS -lt $deadline ] || fail "the hanging file system did not start"
        sleep 0.1
    done
}

# The rules are read again before every request: each is in force from the moment the call
# returns (the new rules are renamed into place whole).
hangfs_rules() {
    printf '%s\n' "$@" >"$hangfs_control.new"
    mv "$hangfs_control.new" "$hangfs_control"
}
hangfs_add_rule() {
    local rules=()
    mapfile -t rules <"$hangfs_control"
    hangfs_rules "${rules[@]}" "$1"
}
# hang_lookups NAME: from now on every lookup of NAME (a file's own name) never answers: a stat
# or an open of it waits for ever, as on a dead network mount.
hang_lookups() { hangfs_add_rule "lookup $1"; }
# hang_every_lookup: no name on the mount answers any more.
hang_every_lookup() { hangfs_add_rule "lookup *"; }
# hang_reads NAME BYTES: each opening of NAME is served BYTES bytes in all, then its next read
# never answers; 0: the next read of every opening, also of one open now (a server that dies in
# the middle of a song). The count is of the bytes handed out, re-reads included: a decoder
# reads parts of a file more than once.
hang_reads() { hangfs_add_rule "read $2 $1"; }
# answer_all: new requests are answered again (the hung ones stay hung).
answer_all() { hangfs_rules; }

# hung_requests KIND NAME: how many requests of KIND (lookup, read) for NAME were left hanging.
hung_requests() { grep -cF "hung $1 $2 " "$hangfs_log" || true; }
# wait_hung KIND NAME: waits until a request of KIND for NAME is left hanging.
has_hung() { [ "$(hung_requests "$1" "$2")" -gt 0 ]; }
wait_hung() { wait_until 0 "a $1 of $2 to hang" has_hung "$1" "$2"; }

# unmount_hangfs: ends the file system: its mount goes, the connection is aborted, and every
# process waiting on a hung request gets an error and can go on or end.
unmount_hangfs() {
    [ -n "$hangfs_pid" ] || return 0
    kill -TERM "$hangfs_pid" 2>/dev/null || true
    local deadline=$((SECONDS + 10))
    while kill -0 "$hangfs_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
        sleep 0.1
    done
    kill -KILL "$hangfs_pid" 2>/dev/null || true
    wait "$hangfs_pid" 2>/dev/null || true
    hangfs_pid=
}

# --- Whether the window answers ---------------------------------------------------------------

pingwatch_pid=
pingwatch_out=$work/pingwatch.out
pingwatch_verdict=
pingwatch_began=

# start_pingwatch WIN [BOUND_MS]: pings WIN every 50 ms in the background, with a bound of
# BOUND_MS (500) for each answer, and waits until the window answered its first ping.
start_pingwatch() {
    : "${E2E_PINGWATCH:?E2E_PINGWATCH must name the ping watch}"
    pingwatch_began=$(date +%s%N)
    "$E2E_PINGWATCH" "$1" --bound-ms "${2:-500}" >"$pingwatch_out" 2>&1 &
    pingwatch_pid=$!
    e2e_pids+=("$pingwatch_pid")
    wait_until 0 "the window to answer its first ping" grep -qx answering "$pingwatch_out"
}

# window_answering: the window answers the watch's pings within the bound now.
window_answering() {
    grep -E '^(answering|silent)' "$pingwatch_out" | tail -n 1 | grep -q '^answering'
}

# pingwatch_time: seconds since the watch began, as its verdict counts them ("12.3").
pingwatch_time() {
    local ms=$((($(date +%s%N) - pingwatch_began) / 1000000))
    printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100))
}

# stop_pingwatch: ends the watch; its verdict (pings sent and answered, the longest wait) is in
# pingwatch_verdict. Succeeds when every ping was answered within the bound.
stop_pingwatch() {
    local status=0
    kill -TERM "$pingwatch_pid"
    wait "$pingwatch_pid" || status=$?
    pingwatch_verdict=$(grep '^pings' "$pingwatch_out" || cat "$pingwatch_out")
    return "$status"
}

# window_answered_throughout: fails with the watch's numbers unless every ping was answered
# within the bound.
window_answered_throughout() {
    stop_pingwatch || fail "the window did not answer in time: $pingwatch_verdict"
}

# --- A player program that dies before it is ready --------------------------------------------

# use_player_dying_after_first: the jukebox starts a wrapper as its player program
# (TAVORO_PLAYER): a start with arguments (the start-up check's --version) runs the real player
# (beside the jukebox); a player's start, without arguments, runs it the first time, and every
# later time exits with status 1 at once, before it is ready, as a player removed by an upgrade
# or unable to start GStreamer does. Each such start is a line in $player_starts. real_player
# names the real program.
real_player=
player_starts=$work/player-starts
use_player_dying_after_first() {
    real_player=$(dirname "$E2E_APP")/tavoro-player
    [ -x "$real_player" ] || fail "no player program beside the jukebox: $real_player"
    cat >"$work/bin/dying-player" <<PLAYER
#!/bin/sh
[ \$# -eq 0 ] || exec "$real_player" "\$@"
echo start >>"$player_starts"
[ -e "$work/player-ran" ] && exit 1
: >"$work/player-ran"
exec "$real_player" "\$@"
PLAYER
    chmod +x "$work/bin/dying-player"
    export TAVORO_PLAYER=$work/bin/dying-player
}
player_start_count() { [ -f "$player_starts" ] && wc -l <"$player_starts" || echo 0; }
