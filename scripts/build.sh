#!/usr/bin/env bash
# Configures and builds into build/: the given targets, or everything (the program, its tests,
# benchmarks and the asset generator) when none is named.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do
    targets+=(--target "$t")
done
cmake --build "$root/build" -j "$(nproc)" "${targets[@]}"
