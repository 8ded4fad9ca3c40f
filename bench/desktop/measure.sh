#!/usr/bin/env bash
# Measures the jukebox on a private desktop (Xvfb, and a PulseAudio server whose only sink is a
# null sink) against two peers in one run: the bare GStreamer player, gst-play-1.0, and a
# skinned desktop player, Audacious (installed here with apt-get when it is missing; it is
# measured, never used by the jukebox):
#   - start-up: from exec to the first window mapped (the jukebox's splash, Audacious's window),
#     as a second start (each program is started once before the repetitions, so its files are
#     cached and its settings exist) and as the first start in a new account (a new home folder:
#     no settings, no caches such as GStreamer's registry; the files the programs load are
#     cached), and the jukebox's main window with the splash clicked at once;
#   - memory after some seconds of playing a song, every subject playing the same file: of the
#     jukebox's own process, and of it together with its child processes (the player program
#     that decodes the songs and plays the sounds), each as RSS (resident), PSS (proportional:
#     each shared page counted by the share of the processes that map it) and unique memory
#     (private dirty: what no other process shares and only this one's end gives back); the
#     ratios against the peer use PSS and unique memory. The programs' files are written to disk
#     first: a program just built has its pages still dirty in the file cache, which would count
#     as its private memory;
#   - CPU % of one core while playing (dancer dancing) and while idle (powered off, Audacious
#     stopped), and the X server's CPU meanwhile; while playing also of the jukebox together with
#     its child processes;
#   - the same memory and CPU figures for gst-play-1.0 playing the same file, and for Audacious;
#   - the gap between two songs on the sound that reaches the sink: two tones of different
#     frequencies, each tracked by its frequency (the interface sound plays across the change),
#     for the jukebox and for gst-play-1.0 playing the same two songs. The recorder of the sink's
#     monitor asks for a 10 ms latency, which holds the null sink's own latency down (it follows
#     the lowest latency any stream asks for, up to 2 s): without it the sink renders far ahead
#     and holds each end of stream back for about 1.84 s, and the gaps measure the sink.
# Every measure is repeated --reps times; the subjects take turns within each repetition, so a
# busy machine weighs on them alike. Prints min / median / max, then the ratios against the
# targets, and exits 0.
#
#   bench/desktop/measure.sh [--reps N] [--jukebox PATH] [--before PATH]
#                            [--settle S] [--window S] [--no-audacious]
#                            [--peer-figures FIRST_MS,PSS_MIB,UNIQUE_MIB[,FIRST_START_MS]]
#
# --jukebox is the binary to measure (default: build/shell/tavoro-jukebox); --before adds
# an older build of it (for example main built in a separate folder) as a second subject.
# --settle is the seconds of playing before memory is read (10), --window the seconds over which
# CPU is measured (20). --peer-figures takes Audacious's first window, PSS and unique memory,
# and optionally its first window on a first start, as measured elsewhere (with --no-audacious)
# for the targets' ratios. The song gap's target is
# the specified part (110 ms) plus gst-play-1.0's own song-to-song restart in the same run.
# Needs the project's test dependencies and quiet: it takes minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
jukebox=$build/shell/tavoro-jukebox
before=
reps=5
settle=10
window=20
audacious=yes
peer_figures=
while [ $# -gt 0 ]; do
    case $1 in
    --reps) reps=$2; shift 2 ;;
    --jukebox) jukebox=$(realpath "$2"); shift 2 ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --window) window=$2; shift 2 ;;
    --no-audacious) audacious=; shift ;;
    --peer-figures) peer_figures=$2; shift 2 ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d' >&2; exit 2 ;;
    esac
done
mapwatch=$build/bench/desktop/tavoro_mapwatch
gapmeter=$build/bench/desktop/tavoro_gapmeter
for tool in "$jukebox" $before "$mapwatch" "$gapmeter"; do
    [ -x "$tool" ] || { echo "missing: $tool (build it first)" >&2; exit 1; }
done
# The peer is the bench's own: installed here, never a dependency of the jukebox or its tests.
if [ -n "$audacious" ] && ! command -v audacious >/dev/null; then
    echo "installing audacious, the peer measured side by side" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        -o DPkg::Lock::Timeout=300 audacious >&2 ||
        { echo "audacious could not be installed; run with --no-audacious" >&2; exit 1; }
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
# Starts Audacious on the files given (none: stopped) and waits for its window; sets $pid.
start_audacious() {
    (cd "$work/play" && exec audacious "$@") >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
    local deadline=$((SECONDS + 30))
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || { echo "no Audacious window" >&2; exit 1; }
        sleep 0.1
    done
}
x_percent() { # Xvfb ticks at the start, wall time at the start
    local x1 w1
    x1=$(ticks "$xvfb"); w1=$(now)
    awk -v t="$((x1 - $1))" -v hz="$clk_tck" -v a="$2" -v b="$w1" \
        'BEGIN { printf "%.3f", 100 * t / hz / (b - a) }'
}

subjects=(after)
binaries=("$jukebox")
if [ -n "$before" ]; then
    subjects=(before after)
    binaries=("$before" "$jukebox")
fi
declare -A m # m[metric/subject] = the values, space-separated
add() { m[$1/$2]+="$3 "; }

# The programs' pages are clean in the file cache, as an installed program's are.
sync "${binaries[@]}"
# The first start of each program is not measured: it fills the file cache and, for
# Audacious, writes its settings. Every start measured below is a second start at least, but
# for the first start in a new account.
for b in "${binaries[@]}"; do
    (cd "$work/play" && "$mapwatch" "$b") >/dev/null || true
done
if [ -n "$audacious" ]; then
    (cd "$work/play" && "$mapwatch" audacious) >/dev/null || true
fi

for ((rep = 0; rep < reps; ++rep)); do
    echo "repetition $((rep + 1)) of $reps" >&2
    # Rotate who goes first.
    order=()
    for ((k = 0; k < ${#subjects[@]}; ++k)); do
        order+=($(((k + rep) % ${#subjects[@]})))
    done
    for i in "${order[@]}"; do
        s=${subjects[$i]}
        b=${binaries[$i]}
        out=$(cd "$work/play" && "$mapwatch" "$b")
        add "first window (ms)" "$s" "$(awk '/^first/ { print $2 }' <<<"$out")"
        out=$(first_start "$rep-$s" "$mapwatch" "$b")
        add "first window, first start (ms)" "$s" "$(awk '/^first/ { print $2 }' <<<"$out")"
        out=$(cd "$work/play" && "$mapwatch" --click-first "$b")
        add "main window, splash clicked (ms)" "$s" "$(awk '/^next/ { print $2 }' <<<"$out")"

        start_jukebox "$b" "$work/play"
        sleep 2
        x0=$(ticks "$xvfb"); w0=$(now)
        add "CPU idle (%)" "$s" "$(cpu_percent "$pid" "$window")"
        add "X server CPU, idle (%)" "$s" "$(x_percent "$x0" "$w0")"
        turn_on
        sleep "$settle"
        add "RSS playing (MiB)" "$s" "$(rss_mib "$pid")"
        add_memory "$pid" "$s"
        read -r alone tree < <(cpu_percent_alone_and_tree "$pid" "$window")
        add "CPU playing (%)" "$s" "$alone"
        add "CPU playing, with children (%)" "$s" "$tree"
        stop "$pid"

        start_jukebox "$b" "$work/gap"
        record_sink
        turn_on
        sleep 14
        stop "$rec"
        stop "$pid"
        for g in $("$gapmeter" "$work/gap.raw" $rate $tone_a $tone_b); do
            add "song gap (ms)" "$s" "$g"
        done
    done

    if [ -n "$audacious" ]; then
        out=$(cd "$work/play" && "$mapwatch" audacious)
        add "first window (ms)" audacious "$(awk '/^first/ { print $2 }' <<<"$out")"
        out=$(first_start "$rep-audacious" "$mapwatch" audacious)
        add "first window, first start (ms)" audacious "$(awk '/^first/ { print $2 }' <<<"$out")"
        start_audacious
        sleep 2
        x0=$(ticks "$xvfb"); w0=$(now)
        add "CPU idle (%)" audacious "$(cpu_percent "$pid" "$window")"
        add "X server CPU, idle (%)" audacious "$(x_percent "$x0" "$w0")"
        stop "$pid"
        start_audacious "$work/play/Long Song.mp3"
        sleep "$settle"
        add "RSS playing (MiB)" audacious "$(rss_mib "$pid")"
        add_memory "$pid" audacious
        read -r alone tree < <(cpu_percent_alone_and_tree "$pid" "$window")
        add "CPU playing (%)" audacious "$alone"
        add "CPU playing, with children (%)" audacious "$tree"
        stop "$pid"
    fi

    gst-play-1.0 --no-interactive -q "$work/play/Long Song.mp3" >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
    sleep "$settle"
    add "RSS playing (MiB)" gst-play "$(rss_mib "$pid")"
    add_memory "$pid" gst-play
    read -r alone tree < <(cpu_percent_alone_and_tree "$pid" "$window")
    add "CPU playing (%)" gst-play "$alone"
    add "CPU playing, with children (%)" gst-play "$tree"
    stop "$pid"

    # The reference's gap: gst-play-1.0 playing the two tones in turn on the same sink.
    record_sink
    gst-play-1.0 --no-interactive -q "${gap_songs[@]}" >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
    sleep 14
    stop "$pid"
    stop "$rec"
    for g in $("$gapmeter" "$work/gap.raw" $rate $tone_a $tone_b); do
        add "song gap (ms)" gst-play "$g"
    done
done

stats() { # prints min median max of the numbers given
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { printf "%9s %9s %9s", "-", "-", "-"; exit }
        med = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%9.2f %9.2f %9.2f", v[1], med, v[NR] }'
}
median() { stats "$@" | awk '{ print $2 }'; }
# shellcheck disable=SC2086
med() { median ${m[$1]:-}; }

echo
echo "Desktop measurements, $reps repetitions, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-36s %-9s %9s %9s %9s\n' measure subject min median max
for metric in "first window (ms)" "first window, first start (ms)" \
    "main window, splash clicked (ms)" "RSS playing (MiB)" \
    "RSS playing, with children (MiB)" "PSS playing, with children (MiB)" \
    "unique playing, with children (MiB)" "CPU playing (%)" "CPU playing, with children (%)" \
    "CPU idle (%)" "X server CPU, idle (%)" "song gap (ms)"; do
    for s in "${subjects[@]}" audacious gst-play; do
        key="$metric/$s"
        [ -n "${m[$key]:-}" ] || continue
        # shellcheck disable=SC2086
        printf '%-36s %-9s %s\n' "$metric" "$s" "$(stats ${m[$key]})"
    done
done

# One line per target: the subject's figure (medians), the peer's, the ratio and the target.
target() { # label, subject's value, peer's value, highest ratio allowed
    awk -v l="$1" -v a="$2" -v b="$3" -v t="$4" 'BEGIN {
        if (a == "" || b == "") { printf "%-50s %s\n", l, "-"; exit }
        if (b <= 0) { printf "%-50s %9.3f / %9.3f  (the peer measured nothing: lengthen --window)\n", l, a, b; exit }
        r = a / b
        printf "%-50s %9.3f / %9.3f = %5.2fx  target <= %.1fx  %s\n", l, a, b, r, t,
            r <= t ? "met" : "MISSED" }'
}
echo
echo "Targets (medians; the subject's figure / the peer's)"
for s in "${subjects[@]}"; do
    if [ -n "$audacious" ]; then
        a=$(awk -v c="$(med "CPU idle (%)/$s")" -v x="$(med "X server CPU, idle (%)/$s")" \
            'BEGIN { print c + x }')
        p=$(awk -v c="$(med "CPU idle (%)/audacious")" \
            -v x="$(med "X server CPU, idle (%)/audacious")" 'BEGIN { print c + x }')
        target "idle CPU with the X server, $s / Audacious" "$a" "$p" 1.5
    fi
    target "CPU playing, jukebox + player, $s / gst-play" \
        "$(med "CPU playing, with children (%)/$s")" "$(med "CPU playing (%)/gst-play")" 1.0
    if [ -n "$audacious" ]; then
        peer_first=$(med "first window (ms)/audacious")
        peer_first_start=$(med "first window, first start (ms)/audacious")
        peer_pss=$(med "PSS playing, with children (MiB)/audacious")
        peer_unique=$(med "unique playing, with children (MiB)/audacious")
        peer=Audacious
    elif [ -n "$peer_figures" ]; then
        IFS=, read -r peer_first peer_pss peer_unique peer_first_start <<<"$peer_figures"
        peer="Audacious (figures given)"
    fi
    if [ -n "$audacious$peer_figures" ]; then
        target "first window (second start), $s / $peer" \
            "$(med "first window (ms)/$s")" "$peer_first" 0.6
        target "first window (first start), $s / $peer" \
            "$(med "first window, first start (ms)/$s")" "${peer_first_start:-}" 0.6
        target "PSS playing, jukebox + player, $s / $peer" \
            "$(med "PSS playing, with children (MiB)/$s")" "$peer_pss" 0.8
        target "unique playing, jukebox + player, $s / $peer" \
            "$(med "unique playing, with children (MiB)/$s")" "$peer_unique" 1.2
    fi
    awk -v l="RSS playing, jukebox + player, $s / gst-play" \
        -v a="$(med "RSS playing, with children (MiB)/$s")" -v b="$(med "RSS playing (MiB)/gst-play")" \
        'BEGIN { if (b > 0) printf "%-50s %9.3f / %9.3f = %5.2fx  (no target)\n", l, a, b, a / b }'
done
# The gap itself. Of it, the jukebox specifies 60 ms (the engine's two 30 ms pauses before a
# song starts) and the wait for the next 100 ms tick after the song's end: 0 to 100 ms, 50 on
# average. The rest is the player's: its stop and start, the sink's buffer, the stream's start;
# it is held to gst-play-1.0's own song-to-song restart, measured in the same run.
reference_gap=$(med "song gap (ms)/gst-play")
for s in "${subjects[@]}"; do
    # shellcheck disable=SC2086
    read -r lo mid hi < <(stats ${m["song gap (ms)/$s"]:-}; echo)
    awk -v l="song gap, $s (ms)" -v lo="$lo" -v mid="$mid" -v hi="$hi" -v r="$reference_gap" 'BEGIN {
        printf "%-50s %9.0f (%.0f to %.0f)  target <= 110 + %.0f  %s\n", l, mid, lo, hi, r,
            mid <= 110 + r ? "met" : "MISSED"
        printf "%-50s %9s 60 + tick wait 0..100 (50 on average) = 110 expected; beyond: %.0f\n",
            "  of it specified (ms)", "", mid - 110 }'
done
# shellcheck disable=SC2086
printf '%-50s %9.0f\n' "song gap, gst-play (ms, reference)" "$(med "song gap (ms)/gst-play")"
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
