# Sourced before running the sanitized build's tests and fuzz targets: every report stops the
# program with a failure, and only the leaks listed in lsan.supp (all inside libraries we use)
# are forgiven.
#
# With TAVORO_SANITIZER_LOGS naming a folder, every instrumented process writes its reports
# there (report.<pid>) instead of to its standard error. That catches the processes whose
# standard error and exit status no test reads: the player program behind the engine, and the
# jukebox started by the end-to-end scenarios.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
log_option=
if [ -n "${TAVORO_SANITIZER_LOGS:-}" ]; then
    log_option=":log_path=$TAVORO_SANITIZER_LOGS/report"
fi
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1$log_option"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1$log_option"

# On Wayland, Qt hands every window's buffers to the system's EGL, which loads Mesa's GL driver;
# at exit Mesa unloads the driver while memory of the driver's own is still held from inside it,
# and the leak checker, which can no longer name the unloaded module, cannot be told to forgive
# it. Nothing of the jukebox draws with OpenGL: sanitized runs ask Qt's Wayland platform for
# no GL buffer integration (Qt says once that it has none) and use shared-memory buffers.
export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
