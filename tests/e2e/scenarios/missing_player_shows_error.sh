# The jukebox is installed without its player program beside it: every song would fail at once,
# so the runtime gate shows the error dialog as for a missing GStreamer, Esc ends the program,
# and no settings are written.
. "$(dirname "$0")/../harness.sh"
start_desktop
make_songs Alpha
mkdir -p "$work/alone"
cp "$E2E_APP" "$work/alone/"
E2E_APP=$work/alone/$(basename "$E2E_APP")

start_jukebox
refused_with_error_dialog "without its player"
grep -q "player program" "$work/app.log" || fail "standard error does not name the player"
