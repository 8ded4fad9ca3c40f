#!/usr/bin/env bash
# End-to-end runs of the real jukebox binary on the session bus, each on its own Xvfb display
# with a private HOME and (except where the bus is the point) its own bus from dbus-run-session:
# every method of the jukebox's command interface and of MPRIS 2 called with gdbus and
# `--send-command`, PropertiesChanged watched with dbus-monitor, a second jukebox beside the
# first, and starts without a jukebox or without any session bus.
#   desktopbus.sh JUKEBOX SENDCLOSE            runs every scenario
#   desktopbus.sh JUKEBOX SENDCLOSE SCENARIO   runs one scenario on the current display and bus
set -euo pipefail

app=$1
sendclose=$2
scenario=${3:-}
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "$scenario" ]; then
    passed=0
    failed=0
    for s in commands_and_media_keys second_jukebox no_jukebox no_session_bus; do
        runner=(dbus-run-session --)
        [ "$s" = no_session_bus ] && runner=(env -u DBUS_SESSION_BUS_ADDRESS)
        if xvfb-run -a -s "-screen 0 1024x768x24" "${runner[@]}" \
            bash "$here/desktopbus.sh" "$app" "$sendclose" "$s"; then
            echo "PASS: $s"
            passed=$((passed + 1))
        else
            echo "FAIL: $s"
            failed=$((failed + 1))
        fi
    done
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do
        kill "$p" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config
export XDG_CONFIG_DIRS=$work/etc-xdg
export XDG_RUNTIME_DIR=$work/runtime
export TAVORO_AUDIO_SINK="fakesink sync=true"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/songs"
chmod 700 "$XDG_RUNTIME_DIR"
conf=$XDG_CONFIG_HOME/Quorvel/$(basename "$app").conf
mpris=org.mpris.MediaPlayer2
player=$mpris.Player

fail() {
    echo "$scenario: $*" >&2
    [ -f "$work/log" ] && sed 's/^/  jukebox: /' "$work/log" >&2
    exit 1
}

# Waits up to $2 seconds for the command $1 (run by bash) to succeed.
wait_until() {
    local deadline=$((SECONDS + $2))
    until bash -c "$1" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# Prints the id of the jukebox window of process $1 (its name, and wider than the splash that
# has the same name), waiting up to $2 seconds.
wait_for_jukebox_window() {
    local pid=$1 deadline=$((SECONDS + $2)) id
    while [ $SECONDS -lt $deadline ]; do
        for id in $(xdotool search --onlyvisible --pid "$pid" --name '^The Tavoro Jukebox$' 2>/dev/null); do
            if xdotool getwindowgeometry --shell "$id" | grep -qx "WIDTH=327"; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# Prints the id of the visible dialog window (the language picker) of process $1, if any.
picker_of() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$1" '' 2>/dev/null); do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Starts a jukebox in folder $1; its pid goes to $last_pid, its output to $work/log$2.
start_jukebox() {
    (cd "$1" && exec "$app") >"$work/log${2:-}" 2>&1 &
    last_pid=$!
    pids+=("$last_pid")
}

# Waits for process $1 to end with status 0 within $2 seconds.
wait_for_exit() {
    local pid=$1 deadline=$((SECONDS + $2)) status=0
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the jukebox $pid did not end"
        sleep 0.1
    done
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the jukebox $pid ended with status $status"
}

make_song() {
    gst-launch-1.0 -q audiotestsrc num-buffers="$2" ! audioconvert ! lamemp3enc \
        ! filesink location="$work/songs/$1.mp3"
}

# Remembers a play list of the named songs of $work/songs, in that order, so the jukebox plays
# them in a known order whatever order the folder lists them in.
remember_play_list() {
    local song
    for song in "$@"; do
        printf '%s\r\n' "$work/songs/$song.mp3"
    done >"$work/list.tvl"
    mkdir -p "$(dirname "$conf")"
    printf '[Save]\nPlayListFileName=%s\n' "$work/list.tvl" >"$conf"
}

has_owner() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}

owner_pid() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID "$1" | sed 's/.* \([0-9]*\),.*/\1/'
}

# Calls method $2 on the bus name $1 (object and interface follow from the name).
call() {
    local dest=$1 method=$2
    shift 2
    case $method in
    "$player".* | "$mpris".*) gdbus call --session --dest "$dest" --object-path /org/mpris/MediaPlayer2 --method "$method" "$@" ;;
    *) gdbus call --session --dest "$dest" --object-path /com/quorvel/TavoroJukebox --method "$method" "$@" ;;
    esac >/dev/null || fail "the call $method failed"
}

property() {
    gdbus call --session --dest "$mpris.TavoroJukebox" --object-path /org/mpris/MediaPlayer2 \
        --method org.freedesktop.DBus.Properties.Get "$player" "$1"
}

title_of() {
    xdotool getwindowname "$1" 2>/dev/null
}

start_window_manager() {
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=("$!")
    wait_until "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" 20 ||
        fail "the window manager did not start"
}

case $scenario in
commands_and_media_keys)
    start_window_manager
    # Alpha is short, so the jukebox moves on by itself; the others last long enough to watch.
    make_song Alpha 20
    make_song Beta 1500
    make_song Gamma 1500
    remember_play_list Alpha Beta Gamma
    start_jukebox "$work/songs"
    pid=$last_pid
    wait_until "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner com.quorvel.TavoroJukebox | grep -q true" 20 ||
        fail "the jukebox took no bus name"
    has_owner "$mpris.TavoroJukebox" || fail "no MPRIS name"
    win=$(wait_for_jukebox_window "$pid" 20) || fail "no jukebox window"
    [[ $(property PlaybackStatus) == *"'Stopped'"* ]] || fail "not Stopped at start"

    dbus-monitor --session "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',path='/org/mpris/MediaPlayer2'" \
        >"$work/monitor" 2>&1 &
    pids+=("$!")
    wait_until "grep -q NameAcquired '$work/monitor'" 10 || fail "dbus-monitor did not start"

    # Play is the power button: the first song starts and then Beta follows by itself.
    call "$mpris.TavoroJukebox" "$player.Play"
    [[ $(property PlaybackStatus) == *"'Playing'"* ]] || fail "Play did not turn the jukebox on"
    wait_until "[ \"\$(xdotool getwindowname $win)\" = 'Beta - The Tavoro Jukebox' ]" 20 ||
        fail "no auto-advance to Beta (title: $(title_of "$win"))"
    wait_until "grep -A1 'xesam:title' '$work/monitor' | grep -q '\"Beta\"'" 10 ||
        fail "no PropertiesChanged for the auto-advance: $(cat "$work/monitor")"
    grep -A1 'xesam:url' "$work/monitor" | grep -q "file://$work/songs/Beta.mp3" ||
        fail "the announced metadata has no URL of Beta"
    [[ $(property CanGoNext) == *true* ]] || fail "CanGoNext is not true with three songs on"

    call "$mpris.TavoroJukebox" "$player.Next"
    [ "$(title_of "$win")" = "Gamma - The Tavoro Jukebox" ] || fail "Next did not play Gamma"

    # 48 from the command line clears only the power flag: the title stays, Play Next greys.
    "$app" --send-command 48 || fail "--send-command 48 failed"
    wait_until "gdbus call --session --dest $mpris.TavoroJukebox --object-path /org/mpris/MediaPlayer2 --method org.freedesktop.DBus.Properties.Get $player PlaybackStatus | grep -q Stopped" 10 ||
        fail "48 did not clear the power flag"
    [ "$(title_of "$win")" = "Gamma - The Tavoro Jukebox" ] || fail "48 changed the title"
    [[ $(property CanGoNext) == *false* ]] || fail "Play Next still enabled after 48"
    grep -B2 -A1 'CanGoNext' "$work/monitor" | grep -q 'boolean false' ||
        fail "no PropertiesChanged for Play Next going grey"

    # The power button turns it on again; PowerOff over the bus clears the flag again.
    call "$mpris.TavoroJukebox" "$player.PlayPause"
    [[ $(property PlaybackStatus) == *"'Playing'"* ]] || fail "PlayPause did not turn it on"
    call com.quorvel.TavoroJukebox com.quorvel.TavoroJukebox.PowerOff
    wait_until "gdbus call --session --dest $mpris.TavoroJukebox --object-path /org/mpris/MediaPlayer2 --method org.freedesktop.DBus.Properties.Get $player PlaybackStatus | grep -q Stopped" 10 ||
        fail "PowerOff did not clear the power flag"
    call "$mpris.TavoroJukebox" "$player.Play"
    call "$mpris.TavoroJukebox" "$player.Stop"
    [ "$(title_of "$win")" = "The Tavoro Jukebox" ] || fail "Stop did not turn the jukebox off"

    # 64 opens the language picker; its "Polski" button writes 16.
    "$app" --send-command 64 || fail "--send-command 64 failed"
    export -f picker_of
    wait_until "picker_of $pid" 20 || fail "64 opened no picker"
    picker=$(picker_of "$pid")
    eval "$(xdotool getwindowgeometry --shell "$picker")"
    # "Polski" sits at 7, 91 in a 267 x 136 template, 50 x 14 units large: click its middle.
    xdotool mousemove $((X + 32 * WIDTH / 267)) $((Y + 98 * HEIGHT / 136)) click 1
    wait_until "grep -qx 'Language=16' '$conf'" 10 || fail "the picker wrote no language 16"
    wait_until "! picker_of $pid" 10 || fail "the picker did not close"

    # ChooseLanguage opens it too; Esc closes it without writing.
    call com.quorvel.TavoroJukebox com.quorvel.TavoroJukebox.ChooseLanguage
    wait_until "picker_of $pid" 20 || fail "ChooseLanguage opened no picker"
    xdotool key Escape
    wait_until "! picker_of $pid" 10 || fail "Esc did not close the picker"
    grep -qx 'Language=16' "$conf" || fail "Esc changed the language"

    # Maximize is refused; minimize is carried out; Raise brings the window back.
    call com.quorvel.TavoroJukebox com.quorvel.TavoroJukebox.SendCommand 61488
    call com.quorvel.TavoroJukebox com.quorvel.TavoroJukebox.SendCommand 61472
    wait_until "xprop -id $win _NET_WM_STATE | grep -q HIDDEN" 10 || fail "0xF020 did not minimize"
    ! xprop -id "$win" _NET_WM_STATE | grep -q MAXIMIZED || fail "0xF030 maximized the window"
    call "$mpris.TavoroJukebox" "$mpris.Raise"
    wait_until "! xprop -id $win _NET_WM_STATE | grep -q HIDDEN" 10 || fail "Raise did not show the window"

    # Quit closes like the close box: the settings are saved.
    call "$mpris.TavoroJukebox" "$mpris.Quit"
    wait_for_exit "$pid" 20
    grep -q '^XPos=' "$conf" || fail "Quit saved no position"
    grep -q '^AlwaysOnTop=0' "$conf" || fail "Quit saved no AlwaysOnTop"
    ! has_owner com.quorvel.TavoroJukebox || fail "the name outlived the jukebox"
    ;;
second_jukebox)
    make_song Alpha 20
    mkdir -p "$work/other"
    start_jukebox "$work/songs" 1
    first=$last_pid
    wait_until "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner com.quorvel.TavoroJukebox | grep -q true" 20 ||
        fail "the first jukebox took no bus name"
    wait_for_jukebox_window "$first" 20 >/dev/null || fail "no first window"
    # The second runs the whole start-up, shows its window and takes only an instance name.
    start_jukebox "$work/other" 2
    second=$last_pid
    wait_for_jukebox_window "$second" 20 >/dev/null || fail "no second window"
    wait_until "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner $mpris.TavoroJukebox.instance$second | grep -q true" 10 ||
        fail "the second jukebox has no MPRIS instance name"
    [ "$(owner_pid com.quorvel.TavoroJukebox)" = "$first" ] || fail "the command name changed hands"
    [ "$(owner_pid "$mpris.TavoroJukebox")" = "$first" ] || fail "the MPRIS name changed hands"
    gdbus call --session --dest "$mpris.TavoroJukebox.instance$second" \
        --object-path /org/mpris/MediaPlayer2 --method "$mpris.Quit" >/dev/null || fail "Quit failed"
    wait_for_exit "$second" 20
    kill -0 "$first" || fail "the first jukebox ended too"
    "$app" --send-command 0xF060 || fail "--send-command 0xF060 failed"
    wait_for_exit "$first" 20
    ;;
no_jukebox)
    # Without a display as well: sending opens no window.
    status=0
    env -u DISPLAY "$app" --send-command 64 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || fail "exit status $status without a jukebox"
    grep -q "no jukebox is running" "$work/err" || fail "unclear message: $(cat "$work/err")"
    [ ! -e "$XDG_CONFIG_HOME" ] || fail "sending a command created settings"
    status=0
    "$app" --send-command twelve 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "a wrong number gave exit status $status"
    ;;
no_session_bus)
    [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "a session bus is set"
    status=0
    "$app" --send-command 48 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || fail "exit status $status without a session bus"
    grep -q "no session bus" "$work/err" || fail "unclear message: $(cat "$work/err")"
    [ ! -e "$XDG_CONFIG_HOME" ] || fail "sending a command created settings"

    # The jukebox itself starts, plays and closes as always, and says once why it is not on
    # the bus.
    make_song Alpha 20
    make_song Beta 20
    remember_play_list Alpha Beta
    export TAVORO_DEBUG=1
    start_jukebox "$work/songs"
    pid=$last_pid
    win=$(wait_for_jukebox_window "$pid" 20) || fail "no jukebox window"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + 250)) $((Y + 30)) click 1
    wait_until "[ \"\$(xdotool getwindowname $win)\" = 'Beta - The Tavoro Jukebox' ]" 20 ||
        fail "the jukebox did not play its songs"
    "$sendclose" "$win"
    wait_for_exit "$pid" 20
    [ "$(grep -c 'No session bus' "$work/log")" -eq 1 ] || fail "no single word about the bus"
    grep -q '^XPos=' "$conf" || fail "no settings saved"
    ;;
*)
    fail "unknown scenario"
    ;;
esac
