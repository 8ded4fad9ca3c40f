# The runtime gate lets through exactly the GStreamer versions the program runs on: a runtime
# reporting 1.19.90 gets the error dialog and no settings, one reporting 1.20.0 the jukebox.
# (This machine's GStreamer is used throughout; a preloaded library only changes the version it
# reports.)
. "$(dirname "$0")/../harness.sh"
: "${E2E_FAKE_GST_VERSION:?E2E_FAKE_GST_VERSION must name the library that fakes the version}"
start_desktop

LD_PRELOAD=$E2E_FAKE_GST_VERSION TAVORO_FAKE_GST_VERSION=1.19.90 start_jukebox
dlg=$(wait_window "Error:")
key "$dlg" Escape
wait_exit
[ ! -e "$(dirname "$conf")" ] || fail "a refused runtime created settings"

LD_PRELOAD=$E2E_FAKE_GST_VERSION TAVORO_FAKE_GST_VERSION=1.20.0 start_jukebox
win=$(wait_jukebox)
! find_window "Error:" >/dev/null || fail "1.20.0 was refused"
close_box "$win"
wait_exit
