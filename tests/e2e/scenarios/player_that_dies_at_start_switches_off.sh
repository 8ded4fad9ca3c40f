# The player program breaks while the jukebox runs (an upgrade removed it, it can no longer start
# GStreamer): the one that runs is killed, and every later start exits before it is ready. The
# person turns the jukebox on: within a few tries it switches itself off (the title and the
# power button say so) and shows the playback error dialog, once. Exit in the dialog closes the
# jukebox as the close box does: the settings are written and the program ends with status 0.
. "$(dirname "$0")/../harness.sh"
. "$e2e_here/sessionbus.sh"
. "$e2e_here/screenreader.sh"
. "$e2e_here/faults.sh"
start_desktop
start_session_bus
start_screen_reader
make_songs Alpha Beta Gamma
use_player_dying_after_first

start_jukebox
win=$(wait_jukebox)
wait_jukebox_on_a11y_bus
player_runs() { pgrep -P "$app_pid" -f "$real_player"; }
wait_until 0 "the jukebox's player" player_runs
pkill -KILL -P "$app_pid" -f "$real_player"
starts_before=$(player_start_count)

click "$win" "$(jukebox_button TurnOn)"
# Watch the tries until the dialog shows: every title the window shows, and every dialog.
dialogs=()
titles_shown=0
last_title=
turned_on=$SECONDS
until [ ${#dialogs[@]} -gt 0 ] && title_is "$win" "$jukebox_title"; do
    title=$(xdotool getwindowname "$win" 2>/dev/null) || true
    if [ "$title" != "$last_title" ]; then
        titles_shown=$((titles_shown + 1))
        last_title=$title
    fi
    for id in $(xdotool search --onlyvisible --name '^Error:$' 2>/dev/null); do
        [[ " ${dialogs[*]} " == *" $id "* ]] || dialogs+=("$id")
    done
    if [ $((SECONDS - turned_on)) -ge "$E2E_TIMEOUT" ]; then
        fail "no error dialog with the jukebox off $((SECONDS - turned_on)) s after Turn On:" \
            "the player was started $(($(player_start_count) - starts_before)) times, the title" \
            "changed $titles_shown times (now '$title'), ${#dialogs[@]} error dialogs shown"
    fi
    sleep 0.1
done
tries=$(($(player_start_count) - starts_before))
echo "the jukebox switched off after $tries starts of the player, $titles_shown titles shown," \
    "${#dialogs[@]} error dialogs"
# A few tries, not a race through the list.
[ "$tries" -le 5 ] || fail "the player was started $tries times before the jukebox switched off"
[ ${#dialogs[@]} -eq 1 ] || fail "${#dialogs[@]} error dialogs were shown"
power_reads_turn_on() {
    controls_read "$jukebox_title" | grep -qx "Turn on: Start and Stop playing a song"
}
wait_until 0 "the power button to read Turn on" power_reads_turn_on
# Still one dialog, and no player started while it shows.
[ "$(xdotool search --onlyvisible --name '^Error:$' | wc -l)" -eq 1 ] ||
    fail "a second error dialog was shown"
[ $(($(player_start_count) - starts_before)) -eq "$tries" ] ||
    fail "the player was started again with the jukebox off"

# Exit, in dialog units of "MS Sans Serif" 8 pt (6, 13).
click "${dialogs[0]}" "$((7 * 6 / 4 + 10)) $((31 * 13 / 8 + 8))"
wait_exit 0
expect_setting Save/IsMale 0
expect_setting Window/AlwaysOnTop 0
[ -n "$(setting Window/XPos)" ] && [ -n "$(setting Window/YPos)" ] || fail "position not saved"
