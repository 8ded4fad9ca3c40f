#!/usr/bin/env bash
# Times the making of the demo folder: the synthesis of the tunes alone, and the whole folder
# (synthesis and MP3 encodes, as scripts/run.sh makes it), over several repetitions, and prints
# min / median / max in seconds.
#
#   bench/demosongs/measure.sh [--reps N] [--before ROOT] [--tolerance STEPS]
#
# --before names another checkout of the project with its own build/ (for example the main
# branch built in a separate folder): both are timed in the same run, taking turns, so a busy
# machine weighs on both alike, and the songs each makes are compared sample by sample; the
# script fails when they differ by more than STEPS steps of a 16-bit sample (default 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
reps=5
before=
tolerance=2
while [ $# -gt 0 ]; do
    case $1 in
    --reps) reps=$2; shift 2 ;;
    --before) before=$(cd "$2" && pwd); shift 2 ;;
    --tolerance) tolerance=$2; shift 2 ;;
    *) echo "usage: $0 [--reps N] [--before ROOT] [--tolerance STEPS]" >&2; exit 2 ;;
    esac
done
for r in $before "$root"; do
    if [ ! -x "$r/build/tools/tavoro-assetgen" ]; then
        echo "$r/build/tools/tavoro-assetgen is missing: build it first" >&2
        exit 1
    fi
done
wavdiff=$root/build/bench/demosongs/tavoro_wavdiff
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
# Prints the seconds a command takes; its output is discarded.
seconds() {
    local t0 t1
    t0=$(now)
    "$@" >/dev/null
    t1=$(now)
    awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }'
}
stats() { # min median max of the numbers given
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        printf "%8.2f %8.2f %8.2f", v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR] }'
}

roots=("$root")
labels=(after)
if [ -n "$before" ]; then
    roots=("$before" "$root")
    labels=(before after)
fi
declare -A synth folder
for ((rep = 0; rep < reps; ++rep)); do
    for i in "${!roots[@]}"; do
        r=${roots[$i]}
        rm -rf "$work/songs-$i" "$work/folder-$i"
        synth[$i]+="$(seconds "$r/build/tools/tavoro-assetgen" --demo-songs "$work/songs-$i") "
        folder[$i]+="$(seconds "$r/scripts/make-demo-songs.sh" "$work/folder-$i") "
    done
done

echo "demo songs, $reps repetitions on $(nproc) cores (seconds: min median max)"
for i in "${!roots[@]}"; do
    # shellcheck disable=SC2086
    printf '%-7s synthesis %s   whole folder %s\n' "${labels[$i]}" "$(stats ${synth[$i]})" \
        "$(stats ${folder[$i]})"
done
status=0
if [ -n "$before" ]; then
    for wav in "$work"/songs-0/*.wav; do
        name=$(basename "$wav")
        printf '%-24s ' "$name"
        "$wavdiff" "$wav" "$work/songs-1/$name" "$tolerance" || status=1
    done
fi
exit $status
