#!/usr/bin/env bash
# Measures the jukebox on a private desktop (Xvfb, and a PulseAudio server whose only sink is a
# null sink) against the bare GStreamer player, gst-play-1.0, in one run:
#   - start-up: from exec to the first window mapped, and to the main window with the splash
#     clicked at once;
#   - resident memory after some seconds of playing a song: of the jukebox's own process, and
#     of it together with its child processes (the player program that decodes the songs);
#   - CPU % of one core while playing (dancer dancing) and while idle (powered off), and the
#     X server's CPU while the jukebox is idle; while playing also of the jukebox together with
#     its child processes, since the player program that decodes the songs is one of them;
#   - the same memory and CPU figures for gst-play-1.0 playing the same file, and the ratios;
#     and gst-play-1.0's own gap between the same two songs;
#   - the gap between two songs on the sound that reaches the sink: two tones of different
#     frequencies, each tracked by its frequency (the interface sound plays across the change),
#     for the jukebox and for gst-play-1.0 playing the same two songs; the sound server's own
#     delay at the end of a stream is in both, so the jukebox's part is the difference, reported
#     also as the part above the 60 ms the engine pauses when it starts a song.
# Every measure is repeated --reps times; the subjects take turns within each repetition, so a
# busy machine weighs on them alike. Prints min / median / max and exits 0.
#
#   bench/desktop/measure.sh [--reps N] [--jukebox PATH] [--before PATH]
#                            [--settle S] [--window S]
#
# --jukebox is the binary to measure (default: build/shell/tavoro-jukebox); --before adds
# an older build of it (for example main built in a separate folder) as a second subject.
# --settle is the seconds of playing before memory is read (10), --window the seconds over which
# CPU is measured (20). Needs the project's test dependencies and quiet: it takes minutes.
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
mp3() { # seconds frequency file
    gst-launch-1.0 -q audiotestsrc wave=sine freq="$2" volume=0.5 \
        num-buffers=$(($1 * rate / 1024)) samplesperbuffer=1024 \
        ! "audio/x-raw,rate=$rate,channels=2" ! audioconvert \
        ! lamemp3enc target=bitrate bitrate=128 ! filesink location="$3"
}
mp3 $((settle + window + 15)) 440 "$work/play/Long Song.mp3"
mp3 2 $tone_a "$work/gap/A tone.mp3"
mp3 2 $tone_b "$work/gap/B tone.mp3"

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

subjects=(after)
binaries=("$jukebox")
if [ -n "$before" ]; then
    subjects=(before after)
    binaries=("$before" "$jukebox")
fi
declare -A m # m[metric/subject] = the values, space-separated
add() { m[$1/$2]+="$3 "; }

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
        out=$(cd "$work/play" && "$mapwatch" --click-first "$b")
        add "main window, splash clicked (ms)" "$s" "$(awk '/^next/ { print $2 }' <<<"$out")"

        start_jukebox "$b" "$work/play"
        sleep 2
        x0=$(ticks "$xvfb"); w0=$(now)
        add "CPU idle, powered off (%)" "$s" "$(cpu_percent "$pid" "$window")"
        x1=$(ticks "$xvfb"); w1=$(now)
        add "X server CPU, jukebox idle (%)" "$s" "$(awk -v t="$((x1 - x0))" -v hz="$clk_tck" \
            -v a="$w0" -v b="$w1" 'BEGIN { printf "%.3f", 100 * t / hz / (b - a) }')"
        turn_on
        sleep "$settle"
        add "RSS playing (MiB)" "$s" "$(rss_mib "$pid")"
        add "RSS playing, with children (MiB)" "$s" "$(tree_rss_mib "$pid")"
        read -r alone tree < <(cpu_percent_alone_and_tree "$pid" "$window")
        add "CPU playing (%)" "$s" "$alone"
        add "CPU playing, with children (%)" "$s" "$tree"
        stop "$pid"

        start_jukebox "$b" "$work/gap"
        parec -d nullsink.monitor --raw --format=s16le --rate=$rate --channels=1 >"$work/gap.raw" &
        rec=$!
        started+=("$rec")
        turn_on
        sleep 11
        stop "$rec"
        stop "$pid"
        for g in $("$gapmeter" "$work/gap.raw" $rate $tone_a $tone_b); do
            add "song gap (ms)" "$s" "$g"
        done
    done

    gst-play-1.0 --no-interactive -q "$work/play/Long Song.mp3" >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
    sleep "$settle"
    add "RSS playing (MiB)" gst-play "$(rss_mib "$pid")"
    add "CPU playing (%)" gst-play "$(cpu_percent "$pid" "$window")"
    stop "$pid"

    # The reference's own gap: gst-play-1.0 playing the two tones in turn on the same sink.
    parec -d nullsink.monitor --raw --format=s16le --rate=$rate --channels=1 >"$work/gap.raw" &
    rec=$!
    started+=("$rec")
    gst-play-1.0 --no-interactive -q "$work/gap/A tone.mp3" "$work/gap/B tone.mp3" \
        "$work/gap/A tone.mp3" "$work/gap/B tone.mp3" >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
    sleep 11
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

echo
echo "Desktop measurements, $reps repetitions, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-36s %-9s %9s %9s %9s\n' measure subject min median max
for metric in "first window (ms)" "main window, splash clicked (ms)" "RSS playing (MiB)" \
    "RSS playing, with children (MiB)" \
    "CPU playing (%)" "CPU playing, with children (%)" "CPU idle, powered off (%)" "X server CPU, jukebox idle (%)" \
    "song gap (ms)"; do
    for s in "${subjects[@]}" gst-play; do
        key="$metric/$s"
        [ -n "${m[$key]:-}" ] || continue
        # shellcheck disable=SC2086
        printf '%-36s %-9s %s\n' "$metric" "$s" "$(stats ${m[$key]})"
    done
done
echo
ratio() { # label, numerator key, denominator key (medians)
    # shellcheck disable=SC2086
    local a b
    a=$(median ${m[$2]:-}) b=$(median ${m[$3]:-})
    awk -v l="$1" -v a="$a" -v b="$b" 'BEGIN { if (b > 0) printf "%-44s %6.2f\n", l, a / b }'
}
for s in "${subjects[@]}"; do
    ratio "CPU playing, $s / gst-play" "CPU playing (%)/$s" "CPU playing (%)/gst-play"
    ratio "CPU playing with children, $s / gst-play" "CPU playing, with children (%)/$s" \
        "CPU playing (%)/gst-play"
    ratio "RSS playing, $s / gst-play" "RSS playing (MiB)/$s" "RSS playing (MiB)/gst-play"
done
# The sound server holds back the end of every stream the same way for both players, so what
# the jukebox adds is its gap less the reference's; of that, 60 ms are the pauses the engine
# makes when it starts a song, and 0 to 100 ms (50 on average) the wait for the next tick.
for s in "${subjects[@]}"; do
    # shellcheck disable=SC2086
    a=$(median ${m["song gap (ms)/$s"]:-}) b=$(median ${m["song gap (ms)/gst-play"]:-})
    awk -v l="song gap, $s - gst-play (ms, medians)" -v a="$a" -v b="$b" \
        'BEGIN { printf "%-44s %6.0f   above the 60 ms pause: %.0f\n", l, a - b, a - b - 60 }'
done
if [ -n "$before" ]; then
    ratio "CPU idle, after / before" "CPU idle, powered off (%)/after" "CPU idle, powered off (%)/before"
    ratio "X server CPU idle, after / before" "X server CPU, jukebox idle (%)/after" \
        "X server CPU, jukebox idle (%)/before"
    ratio "CPU playing, after / before" "CPU playing (%)/after" "CPU playing (%)/before"
    ratio "CPU playing with children, after / before" "CPU playing, with children (%)/after" \
        "CPU playing, with children (%)/before"
    ratio "RSS playing with children, after / before" "RSS playing, with children (MiB)/after" \
        "RSS playing, with children (MiB)/before"
    # shellcheck disable=SC2086
    a=$(median ${m["song gap (ms)/after"]:-}) b=$(median ${m["song gap (ms)/before"]:-})
    awk -v a="$a" -v b="$b" 'BEGIN { printf "%-44s %6.1f\n", "song gap, after - before (ms, medians)", a - b }'
fi
exit 0
