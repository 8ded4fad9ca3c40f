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
# Every sanitizer report of any process the tests start lands in one folder; a report fails the
# run even when the process that made it was not one whose exit status a test checks.
export TAVORO_SANITIZER_LOGS="$root/build-sanitize/sanitizer-reports"
rm -rf "$TAVORO_SANITIZER_LOGS"
mkdir -p "$TAVORO_SANITIZER_LOGS"
. "$root/tests/sanitizer/environment.sh"
cd "$root/build-sanitize"
status=0
ctest --output-on-failure -j 2 "$@" || status=$?
reports=("$TAVORO_SANITIZER_LOGS"/report.*)
if [ -e "${reports[0]}" ]; then
    echo "Sanitizer reports (${#reports[@]}):" >&2
    for report in "${reports[@]}"; do
        echo "--- $report" >&2
        cat "$report" >&2
    done
    status=1
fi
exit "$status"
