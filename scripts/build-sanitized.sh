#!/usr/bin/env bash
# Configures and builds build-sanitize/: everything compiled by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, plus the libFuzzer targets. Benchmarks are left out: their figures
# mean nothing under the sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTAVORO_SANITIZE=ON -DTAVORO_BUILD_FUZZERS=ON \
    -DTAVORO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-sanitize" -j "$(nproc)" "$@"
