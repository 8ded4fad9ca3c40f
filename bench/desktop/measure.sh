#!/usr/bin/env bash
# Measures the jukebox on a private desktop (Xvfb, and a PulseAudio server whose only sink is a
# null sink) against four unrelated players, its peers, in the same run and on the same machine,
# every time: two skinned desktop players, Audacious and qmmp, and two players without a window,
# gst-play-1.0 (GStreamer's own) and mpg123. The peers are the bench's own: each one missing is
# installed here with apt-get (never a dependency of the jukebox, its build or its tests), and
# each is measured as far as it has what is measured:
#   - start-up: from exec to the first window mapped (the jukebox's splash, Audacious's and
#     qmmp's windows), as a second start (each program is started once before the repetitions,
#     so its files are cached and its settings exist) and as the first start in a new account (a
#     new home folder: no settings, no caches such as GStreamer's registry; the files the
#     programs load are cached), and the jukebox's main window with the splash clicked at once;
#   - memory after some seconds of playing a song, every subject playing the same file (each is
#     seen to play it: its stream reaches the sound server): of the jukebox's own process, and of
#     it together with its child processes (the player program that decodes the songs and plays
#     the sounds), each as RSS (resident), PSS (proportional: each shared page counted by the
#     share of the processes that map it) and unique memory (private dirty: what no other process
#     shares and only this one's end gives back); the ratios against the skinned players use PSS
#     and unique memory. The programs' files are written to disk first: a program just built has
#     its pages still dirty in the file cache, which would count as its private memory;
#   - CPU % of one core while playing (dancer dancing), for every subject, and while idle
#     (powered off; Audacious and qmmp stopped) for the windowed ones, with the X server's CPU
#     meanwhile; while playing also of each subject together with its child processes;
#   - the gap between two songs on the sound that reaches the sink: two tones of different
#     frequencies, each tracked by its frequency (the interface sound plays across the change),
#     for the jukebox and for gst-play-1.0 playing the same two songs. The recorder of the sink's
#     monitor asks for a 10 ms latency, which holds the null sink's own latency down (it follows
#     the lowest latency any stream asks for, up to 2 s): without it the sink renders far ahead
#     and holds each end of stream back for about 1.84 s, and the gaps measure the sink.
# Every measure is repeated --reps times; the subjects take turns within each repetition, in an
# order that rotates from one repetition to the next, so a busy machine weighs on them alike.
# Prints min / median / max, then the ratios against the peers (with the target where one is
# set: against Audacious for start-up, idle CPU and memory, against gst-play-1.0 for the CPU
# while playing), and exits 0.
#
#   bench/desktop/measure.sh [--reps N] [--jukebox PATH] [--before PATH]
#                            [--settle S] [--window S]
#
# --jukebox is the binary to measure (default: build/shell/tavoro-jukebox); --before adds
# an older build of it (for example main built in a separate folder) as a second subject.
# --settle is the seconds of playing before memory is read (10), --window the seconds over which
# CPU is measured (20). The song gap's target is the jukebox's own part of it, 110 ms (two pauses
# of 30 ms before a song starts, and the wait for the next 100 ms tick after a song's end: 50 ms
# on average), plus gst-play-1.0's own song-to-song restart in the same run.
# Needs the project's test dependencies, root or sudo for the peers missing, and quiet: it
# takes minutes (about five a repetition with the default times).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
jukebox=$build/shell/tavoro-jukebox
before=
reps=5
settle=10
window=20
while [ $# -gt 0 ]; do
    case $1 in
    --reps) reps=$2; shift 2 ;;
    --jukebox) jukebox=$(realpath "$2"); shift 2 ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --window) window=$2; shift 2 ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d' >&2; exit 2 ;;
    esac
done
mapwatch=$build/bench/desktop/tavoro_mapwatch
gapmeter=$build/bench/desktop/tavoro_gapmeter
for tool in "$jukebox" $before "$mapwatch" "$gapmeter"; do
    [ -x "$tool" ] || { echo "missing: $tool (build it first)" >&2; exit 1; }
done
# The peers are the bench's own: installed here when missing, never a dependency of the jukebox,
# its build or its tests. Each program, and the Debian package that holds it.
declare -A peer_package=([audacious]=audacious [qmmp]=qmmp
    [gst-play-1.0]=gstreamer1.0-plugins-base-apps [mpg123]=mpg123)
missing=()
for program in "${!peer_package[@]}"; do
    command -v "$program" >/dev/null || missing+=("${peer_package[$program]}")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing the peers measured side by side: ${missing[*]}" >&2
    if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
    install_peers() {
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
            --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}" >&2
    }
    # A machine whose package lists are old or missing learns of the packages first.
    install_peers || { "${as_root[@]}" apt-get update -q >&2 && install_peers; } ||
        { echo "the peers could not be installed: ${missing[*]}" >&2; exit 1; }
fi

work=$(mktemp -d)
started=() # processes this script started, ended by their ids on the way out
cleanup() {
    for p in "${started[@]}"; do
        kill "$p" 2>/dev/null || true
    done
    if [ -f "$work/runtime/pulse/pid" ]; then
        kill "$(cat "$work/runtime/pulse/pid")" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A private HOME, so no settings of the user are read or written.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CONFIG_DIRS=$work/etc-xdg
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR/pulse" "$work/play" "$work/gap"
chmod 700 "$XDG_RUNTIME_DIR"
unset TAVORO_AUDIO_SINK TAVORO_DEBUG
# No session bus for any subject: Audacious would hand its files to a running instance.
unset DBUS_SESSION_BUS_ADDRESS

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
started+=("$xvfb")
exec 3>&-
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=:$(cat "$work/display")

cat >"$work/pulse.pa" <<PA
load-module module-null-sink sink_name=nullsink
load-module module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse/native
set-default-sink nullsink
PA
pulseaudio -n -F "$work/pulse.pa" --exit-idle-time=-1 --daemonize=yes --use-pid-file=yes \
    2>/dev/null
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native

# The song both players play, long enough for the settle time and the window; and two short
# tones for the gap, above everything the interface sounds hold (they end at 11 kHz).
rate=44100
tone_a=12500
tone_b=14500
mp3() { # seconds frequency file [extra buffers of 1024 samples]
    gst-launch-1.0 -q audiotestsrc wave=sine freq="$2" volume=0.5 \
        num-buffers=$(($1 * rate / 1024 + ${4:-0})) samplesperbuffer=1024 \
        ! "audio/x-raw,rate=$rate,channels=2" ! audioconvert \
        ! lamemp3enc target=bitrate bitrate=128 ! filesink location="$3"
}
mp3 $((settle + window + 15)) 440 "$work/play/Long Song.mp3"
# The gap songs take turns with the two tones, each one buffer (23 ms) longer than the one
# before: the jukebox looks for the end of a song on its 100 ms tick, and songs of one length
# would all end at the same phase of it, so the tick's wait would be the same at every change
# (measured: about 85 ms each time) instead of 0..100 ms, 50 on average, as the target counts it.
# Six lengths spread over more than a tick sample its every phase.
gap_songs=()
for k in 0 1 2 3 4 5; do
    gap_songs+=("$work/gap/$((k + 1)) tone.mp3")
    mp3 2 "$((k % 2 ? tone_b : tone_a))" "${gap_songs[k]}" "$k"
done

clk_tck=$(getconf CLK_TCK)
now() { date +%s.%N; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# CPU of process $1 over $2 seconds, in % of one core.
cpu_percent() {
    local t0 w0 t1 w1
    t0=$(ticks "$1"); w0=$(now)
    sleep "$2"
    t1=$(ticks "$1"); w1=$(now)
    awk -v t="$((t1 - t0))" -v hz="$clk_tck" -v a="$w0" -v b="$w1" \
        'BEGIN { printf "%.3f", 100 * t / hz / (b - a) }'
}
rss_mib() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
# The sum of one field of smaps_rollup (Pss, Private_Dirty, Rss) over process $1 and every
# process below it, in MiB.
tree_smaps_mib() {
    local p kib=0
    for p in $(tree_pids "$1"); do
        kib=$((kib + $(awk -v f="$2:" '$1 == f { print $2 }' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)))
    done
    awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }'
}
# Adds the three memory figures of process $1 and its children to subject $2.
add_memory() {
    add "RSS playing, with children (MiB)" "$2" "$(tree_rss_mib "$1")"
    add "PSS playing, with children (MiB)" "$2" "$(tree_smaps_mib "$1" Pss)"
    add "unique playing, with children (MiB)" "$2" "$(tree_smaps_mib "$1" Private_Dirty)"
}
# The resident memory of process $1 and of every process below it, in MiB.
tree_pids() {
    local child
    echo "$1"
    for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        tree_pids "$child"
    done
}
# CPU of process $1 alone and of it with every process below it, over $2 seconds, in % of one
# core: "alone tree". A child that ends inside the window takes its share with it.
tree_ticks() {
    local p t=0
    for p in $(tree_pids "$1"); do
        t=$((t + $(awk '{ print $14 + $15 }' "/proc/$p/stat" 2>/dev/null || echo 0)))
    done
    echo "$t"
}
cpu_percent_alone_and_tree() {
    local t0 r0 w0 t1 r1 w1
    t0=$(ticks "$1"); r0=$(tree_ticks "$1"); w0=$(now)
    sleep "$2"
    t1=$(ticks "$1"); r1=$(tree_ticks "$1"); w1=$(now)
    awk -v t="$((t1 - t0))" -v r="$((r1 - r0))" -v hz="$clk_tck" -v a="$w0" -v b="$w1" \
        'BEGIN { printf "%.3f %.3f\n", 100 * t / hz / (b - a), 100 * r / hz / (b - a) }'
}
tree_rss_mib() {
    local p kib=0
    for p in $(tree_pids "$1"); do
        kib=$((kib + $(awk '/^VmRSS:/ { print $2 }' "/proc/$p/status" 2>/dev/null || echo 0)))
    done
    awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }'
}

# Runs the command given in the play folder with a new home folder of its own, named by $1:
# the first start in a new account.
first_start() {
    local home=$work/new-home-$1
    shift
    mkdir -p "$home"
    (cd "$work/play" && HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache \
        XDG_DATA_HOME=$home/.local/share "$@")
}

# Starts the jukebox in folder $2 (binary $1), clicks its splash away and waits for the main
# window; sets $pid and $win.
start_jukebox() {
    (cd "$2" && exec "$1") >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
    local deadline=$((SECONDS + 30)) id w
    win=
    while [ -z "$win" ]; do
        [ $SECONDS -lt $deadline ] || { echo "no jukebox window" >&2; exit 1; }
        for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id")"
            w=$WIDTH
            if [ "$w" = 327 ]; then
                win=$id
            else
                xdotool mousemove --window "$id" $((w / 2)) $((HEIGHT / 2)) click 1 2>/dev/null || true
            fi
        done
        sleep 0.1
    done
}
turn_on() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + 250)) $((Y + 30)) click 1
}
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local kept=() p
    for p in "${started[@]}"; do
        [ "$p" = "$1" ] || kept+=("$p")
    done
    started=("${kept[@]}")
}

# Records what reaches the sink into $work/gap.raw; sets $rec. The low latency asked for keeps
# the null sink's latency down (see the top).
record_sink() {
    parec -d nullsink.monitor --latency-msec=10 --raw --format=s16le --rate=$rate --channels=1 \
        >"$work/gap.raw" &
    rec=$!
    started+=("$rec")
    sleep 0.5
}
# Waits until a stream of process $pid, or of a process below it, plays on the sound server: what
# is measured next is a player playing.
wait_playing() { # subject's name
    local deadline=$((SECONDS + 30)) p
    while :; do
        for p in $(pactl list sink-inputs 2>/dev/null |
            sed -n 's/.*application.process.id = "\([0-9]*\)".*/\1/p'); do
            if tree_pids "$pid" | grep -qx "$p"; then
                return 0
            fi
        done
        [ $SECONDS -lt $deadline ] || { echo "$1 does not play the song" >&2; exit 1; }
        sleep 0.1
    done
}
# Starts a peer with the arguments given in the play folder, in the background; sets $pid.
start_peer() {
    (cd "$work/play" && exec "$@") >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
}
# Starts a skinned player on the files given (none: stopped) and waits for its window; sets $pid.
start_windowed() { # program, files
    start_peer "$@"
    local deadline=$((SECONDS + 30))
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || { echo "no window of $1" >&2; exit 1; }
        sleep 0.1
    done
}
x_percent() { # Xvfb ticks at the start, wall time at the start
    local x1 w1
    x1=$(ticks "$xvfb"); w1=$(now)
    awk -v t="$((x1 - $1))" -v hz="$clk_tck" -v a="$2" -v b="$w1" \
        'BEGIN { printf "%.3f", 100 * t / hz / (b - a) }'
}

declare -A m # m[metric/subject] = the values, space-separated
add() { m[$1/$2]+="$3 "; }

# The memory and CPU of subject $1, process $pid, once it has played for the settle time.
measure_playing() {
    sleep "$settle"
    add "RSS playing (MiB)" "$1" "$(rss_mib "$pid")"
    add_memory "$pid" "$1"
    read -r alone tree < <(cpu_percent_alone_and_tree "$pid" "$window")
    add "CPU playing (%)" "$1" "$alone"
    add "CPU playing, with children (%)" "$1" "$tree"
}
# The idle CPU of process $pid and of the X server meanwhile, for subject $1.
measure_idle() {
    sleep 2
    local x0 w0
    x0=$(ticks "$xvfb"); w0=$(now)
    add "CPU idle (%)" "$1" "$(cpu_percent "$pid" "$window")"
    add "X server CPU, idle (%)" "$1" "$(x_percent "$x0" "$w0")"
}
# The first window of program $2 (with its arguments), as subject $1, on a second start and on a
# first start in a new account.
measure_first_window() {
    local s=$1 out
    shift
    out=$(cd "$work/play" && "$mapwatch" "$@" 2>>"$work/subjects.log")
    add "first window (ms)" "$s" "$(awk '/^first/ { print $2 }' <<<"$out")"
    out=$(first_start "$rep-$s" "$mapwatch" "$@" 2>>"$work/subjects.log")
    add "first window, first start (ms)" "$s" "$(awk '/^first/ { print $2 }' <<<"$out")"
}
# The gaps between the gap songs that reach the sink while the command given plays them.
measure_gaps() { # subject, command...
    local s=$1 g
    shift
    record_sink
    "$@"
    sleep 14
    stop "$rec"
    for g in $("$gapmeter" "$work/gap.raw" $rate $tone_a $tone_b); do
        add "song gap (ms)" "$s" "$g"
    done
}

measure_jukebox() { # subject, binary
    local s=$1 b=$2 out
    measure_first_window "$s" "$b"
    out=$(cd "$work/play" && "$mapwatch" --click-first "$b" 2>>"$work/subjects.log")
    add "main window, splash clicked (ms)" "$s" "$(awk '/^next/ { print $2 }' <<<"$out")"

    start_jukebox "$b" "$work/play"
    measure_idle "$s"
    turn_on
    wait_playing "$s"
    measure_playing "$s"
    stop "$pid"

    start_jukebox "$b" "$work/gap"
    measure_gaps "$s" turn_on
    stop "$pid"
}
measure_windowed() { # subject, program
    measure_first_window "$1" "$2"
    start_windowed "$2"
    measure_idle "$1"
    stop "$pid"
    start_windowed "$2" "$work/play/Long Song.mp3"
    wait_playing "$1"
    measure_playing "$1"
    stop "$pid"
}
measure_console() { # subject, command...
    local s=$1
    shift
    start_peer "$@" "$work/play/Long Song.mp3"
    wait_playing "$s"
    measure_playing "$s"
    stop "$pid"
}

jukeboxes=(after)
binaries=("$jukebox")
if [ -n "$before" ]; then
    jukeboxes=(before after)
    binaries=("$before" "$jukebox")
fi
# Every subject: the jukebox's builds and the peers.
subjects=("${jukeboxes[@]}" audacious qmmp gst-play mpg123)
gst_play=(gst-play-1.0 --no-interactive -q)
mpg123=(mpg123 -q -o pulse)
measure_subject() {
    case $1 in
    audacious | qmmp) measure_windowed "$1" "$1" ;;
    gst-play)
        measure_console gst-play "${gst_play[@]}"
        # The reference's gap: gst-play-1.0 playing the two tones in turn on the same sink.
        measure_gaps gst-play start_peer "${gst_play[@]}" "${gap_songs[@]}"
        stop "$pid"
        ;;
    mpg123) measure_console mpg123 "${mpg123[@]}" ;;
    *)
        local k
        for k in "${!jukeboxes[@]}"; do
            if [ "${jukeboxes[k]}" = "$1" ]; then
                measure_jukebox "$1" "${binaries[k]}"
            fi
        done
        ;;
    esac
}

# The programs' pages are clean in the file cache, as an installed program's are.
sync "${binaries[@]}"
# The first start of each program is not measured: it fills the file cache and, for the skinned
# players, writes their settings. Every start measured below is a second start at least, but for
# the first start in a new account.
# What the programs say on standard error goes to a log of their own, not among the figures.
for b in "${binaries[@]}" audacious qmmp; do
    (cd "$work/play" && "$mapwatch" "$b") >/dev/null 2>>"$work/subjects.log" || true
done

for ((rep = 0; rep < reps; ++rep)); do
    echo "repetition $((rep + 1)) of $reps" >&2
    # Rotate who goes first.
    for ((k = 0; k < ${#subjects[@]}; ++k)); do
        s=${subjects[$(((k + rep) % ${#subjects[@]}))]}
        echo "  $s" >&2
        measure_subject "$s"
    done
done

stats() { # prints min median max of the numbers given
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { printf "%9s %9s %9s", "-", "-", "-"; exit }
        med = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%9.2f %9.2f %9.2f", v[1], med, v[NR] }'
}
median() { stats "$@" | awk '{ print $2 }'; }
# The median of a measure of a subject; nothing when it was not measured.
# shellcheck disable=SC2086
med() { if [ -n "${m[$1]:-}" ]; then median ${m[$1]}; fi; }

echo
echo "Desktop measurements, $reps repetitions, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-36s %-9s %9s %9s %9s\n' measure subject min median max
for metric in "first window (ms)" "first window, first start (ms)" \
    "main window, splash clicked (ms)" "RSS playing (MiB)" \
    "RSS playing, with children (MiB)" "PSS playing, with children (MiB)" \
    "unique playing, with children (MiB)" "CPU playing (%)" "CPU playing, with children (%)" \
    "CPU idle (%)" "X server CPU, idle (%)" "song gap (ms)"; do
    for s in "${subjects[@]}"; do
        key="$metric/$s"
        [ -n "${m[$key]:-}" ] || continue
        # shellcheck disable=SC2086
        printf '%-36s %-9s %s\n' "$metric" "$s" "$(stats ${m[$key]})"
    done
done

# One line per comparison: the subject's figure (medians), the peer's, the ratio, and the target
# where one is set.
target() { # label, subject's value, peer's value, highest ratio allowed (none: no target)
    awk -v l="$1" -v a="$2" -v b="$3" -v t="$4" 'BEGIN {
        if (a == "" || b == "") { printf "%-56s %s\n", l, "-"; exit }
        if (b <= 0) { printf "%-56s %9.3f / %9.3f  (the peer measured nothing: lengthen --window)\n", l, a, b; exit }
        r = a / b
        if (t == "") { printf "%-56s %9.3f / %9.3f = %5.2fx  (no target)\n", l, a, b, r; exit }
        printf "%-56s %9.3f / %9.3f = %5.2fx  target <= %.1fx  %s\n", l, a, b, r, t,
            r <= t ? "met" : "MISSED" }'
}
# The idle CPU of a subject together with the X server's meanwhile; nothing when not measured.
idle_with_x() {
    awk -v c="$(med "CPU idle (%)/$1")" -v x="$(med "X server CPU, idle (%)/$1")" \
        'BEGIN { if (c != "" && x != "") print c + x }'
}
echo
echo "Against the peers (medians; the subject's figure / the peer's, measured in this run)"
for s in "${jukeboxes[@]}"; do
    # The skinned players: the targets are set against Audacious; qmmp's ratios are shown beside.
    for peer in audacious qmmp; do
        if [ "$peer" = audacious ]; then set_limits=(1.5 0.6 0.6 0.8 1.2); else set_limits=("" "" "" "" ""); fi
        target "idle CPU with the X server, $s / $peer" "$(idle_with_x "$s")" \
            "$(idle_with_x "$peer")" "${set_limits[0]}"
        target "first window (second start), $s / $peer" "$(med "first window (ms)/$s")" \
            "$(med "first window (ms)/$peer")" "${set_limits[1]}"
        target "first window (first start), $s / $peer" \
            "$(med "first window, first start (ms)/$s")" \
            "$(med "first window, first start (ms)/$peer")" "${set_limits[2]}"
        target "PSS playing, jukebox + player, $s / $peer" \
            "$(med "PSS playing, with children (MiB)/$s")" \
            "$(med "PSS playing, with children (MiB)/$peer")" "${set_limits[3]}"
        target "unique playing, jukebox + player, $s / $peer" \
            "$(med "unique playing, with children (MiB)/$s")" \
            "$(med "unique playing, with children (MiB)/$peer")" "${set_limits[4]}"
    done
    # The players without a window: the CPU target is set against gst-play-1.0.
    for peer in gst-play mpg123; do
        if [ "$peer" = gst-play ]; then cpu_limit=1.0; else cpu_limit=; fi
        target "CPU playing, jukebox + player, $s / $peer" \
            "$(med "CPU playing, with children (%)/$s")" \
            "$(med "CPU playing, with children (%)/$peer")" "$cpu_limit"
        target "RSS playing, jukebox + player, $s / $peer" \
            "$(med "RSS playing, with children (MiB)/$s")" \
            "$(med "RSS playing, with children (MiB)/$peer")" ""
    done
done
# The gap itself. The jukebox's own part of it is 60 ms (the engine's two 30 ms pauses before a
# song starts) and the wait for the next 100 ms tick after the song's end: 0 to 100 ms, 50 on
# average. The rest is the player's: its stop and start, the sink's buffer, the stream's start;
# it is held to gst-play-1.0's own song-to-song restart, measured in the same run.
reference_gap=$(med "song gap (ms)/gst-play")
for s in "${jukeboxes[@]}"; do
    # shellcheck disable=SC2086
    read -r lo mid hi < <(stats ${m["song gap (ms)/$s"]:-}; echo)
    awk -v l="song gap, $s (ms)" -v lo="$lo" -v mid="$mid" -v hi="$hi" -v r="$reference_gap" 'BEGIN {
        printf "%-56s %9.0f (%.0f to %.0f)  target <= 110 + %.0f  %s\n", l, mid, lo, hi, r,
            mid <= 110 + r ? "met" : "MISSED"
        printf "%-56s %9s 60 + tick wait 0..100 (50 on average) = 110 expected; beyond: %.0f\n",
            "  of it from the jukebox itself (ms)", "", mid - 110 }'
done
printf '%-56s %9.0f\n' "song gap, gst-play (ms, reference)" "$reference_gap"
if [ -n "$before" ]; then
    echo
    ratio() { # label, numerator key, denominator key (medians)
        awk -v l="$1" -v a="$(med "$2")" -v b="$(med "$3")" \
            'BEGIN { if (b > 0) printf "%-50s %6.2f\n", l, a / b }'
    }
    ratio "first window, after / before" "first window (ms)/after" "first window (ms)/before"
    ratio "first window on a first start, after / before" "first window, first start (ms)/after" \
        "first window, first start (ms)/before"
    ratio "CPU idle, after / before" "CPU idle (%)/after" "CPU idle (%)/before"
    ratio "X server CPU idle, after / before" "X server CPU, idle (%)/after" \
        "X server CPU, idle (%)/before"
    ratio "CPU playing with children, after / before" "CPU playing, with children (%)/after" \
        "CPU playing, with children (%)/before"
    ratio "RSS playing with children, after / before" "RSS playing, with children (MiB)/after" \
        "RSS playing, with children (MiB)/before"
    ratio "PSS playing with children, after / before" "PSS playing, with children (MiB)/after" \
        "PSS playing, with children (MiB)/before"
    ratio "unique playing with children, after / before" \
        "unique playing, with children (MiB)/after" "unique playing, with children (MiB)/before"
    awk -v a="$(med "song gap (ms)/after")" -v b="$(med "song gap (ms)/before")" \
        'BEGIN { printf "%-50s %6.1f\n", "song gap, after - before (ms, medians)", a - b }'
fi
exit 0
