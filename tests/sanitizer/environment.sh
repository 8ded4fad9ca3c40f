# Sourced before running the sanitized build's tests and fuzz targets: every report stops the
# program with a failure, and only the leaks listed in lsan.supp (all inside libraries we use)
# are forgiven.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
