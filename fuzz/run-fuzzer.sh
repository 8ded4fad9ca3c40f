#!/usr/bin/env bash
# Runs one fuzz target.
#   replay TARGET CORPUS                     every committed input once
#   explore TARGET CORPUS SECONDS PREFIX     new inputs grown from the corpus for that long; a
#                                            crashing input is kept as PREFIX<hash> (and printed)
# New inputs go to a scratch folder that is removed afterwards: only scripts/fuzz.sh merges
# finds into the committed corpus.
set -euo pipefail
mode=$1 target=$2 corpus=$3
. "$(dirname "$0")/../tests/sanitizer/environment.sh"
case $mode in
replay)
    exec "$target" -runs=0 "$corpus"
    ;;
explore)
    seconds=$4 prefix=$5
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$prefix" "$scratch" "$corpus"
    ;;
*)
    echo "usage: $0 replay|explore TARGET CORPUS [SECONDS PREFIX]" >&2
    exit 2
    ;;
esac
