# On a 256-colour desktop the jukebox says it needs more colours; Enter ends it and nothing of
# the user's settings is created. The box's text is read as a screen reader reads it (Qt cannot
# paint an 8-bit X11 screen, so the box may show up blank) and is also written to standard error.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
. "$(dirname "$0")/../screenreader.sh"
start_desktop 8
start_session_bus
start_screen_reader

start_jukebox
box=$(wait_window "$jukebox_title")
wait_jukebox_on_a11y_bus
message="Your desktop is now set to 256 color mode. This program requires a higher color depth."
box_says() { controls_read "$jukebox_title" label | grep -qxF "$message: "; }
deadline=$((SECONDS + E2E_TIMEOUT))
until box_says; do
    [ $SECONDS -lt $deadline ] || fail "the box's texts read: $(controls_read "$jukebox_title" label)"
    sleep 0.2
done
grep -qxF "$message" "$work/app.log" || fail "standard error: $(cat "$work/app.log")"
key "$box" Return
wait_exit
[ ! -e "$(dirname "$conf")" ] || fail "a refused start created settings"
