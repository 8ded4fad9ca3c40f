#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then runs every test again in a build
# made with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/), which also holds
# the fuzz targets: CTest replays their committed corpora and fuzzes each for a short time.
# Arguments go to both CTest runs (for example -R library).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
(cd "$root/build" && ctest --output-on-failure -j 2 "$@")

"$root/scripts/build-sanitized.sh"
. "$root/tests/sanitizer/environment.sh"
cd "$root/build-sanitize"
ctest --output-on-failure -j 2 "$@"
