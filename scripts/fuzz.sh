#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for longer than CI does, then merges what they found
# into the committed corpora: new inputs that reach new code, and any crashing input, which is
# then also a regression input for CTest's replay.
#   scripts/fuzz.sh [-t SECONDS] [TARGET...]     TARGET: playlist songlist settings gamelanguage urilist
#                                                playerframes
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=600
if [ "${1:-}" = "-t" ]; then
    seconds=$2
    shift 2
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(playlist songlist settings gamelanguage urilist playerframes)

"$root/scripts/install-deps.sh"
"$root/scripts/build-sanitized.sh" $(printf -- '--target fuzz_%s ' "${targets[@]}")
. "$root/tests/sanitizer/environment.sh"

status=0
for name in "${targets[@]}"; do
    target="$root/build-sanitize/fuzz/fuzz_$name"
    corpus="$root/fuzz/corpus/$name"
    found=$(mktemp -d)
    echo "== $name: ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$corpus/crash-" "$found" "$corpus"; then
        echo "$name: crash kept in $corpus (crash-*); fix it, the replay keeps checking it" >&2
        status=1
    fi
    # Only inputs that add coverage join the committed corpus.
    "$target" -merge=1 "$corpus" "$found" >/dev/null 2>&1 || true
    rm -rf "$found"
done
exit $status
