# A desktop media client hears the truth of what sounds. OpenUri of anything but a regular MP3
# file fails and changes nothing: the jukebox stays off and Stopped. A tagged song is announced
# once, with its own tags; the desktop sees it Playing while it sounds and Stopped after Turn
# Off, with Position 0 and no metadata.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
mkdir -p "$songs"
"$E2E_TAGSONG" song "$songs/1 Tagged.mp3" 20 --title "Blue Moon" --artist "The Tavoro Band" \
    --artist "Its Singer" --album "Night Songs" --track 3 || fail "no tagged song"
echo "not a song" >"$songs/notes.txt"
mkdir -p "$songs/folder.mp3"

start_jukebox
wait_bus_name "$mpris_bus"
win=$(wait_jukebox)
pc() { timeout 10 playerctl -p TavoroJukebox "$@"; }
open_uri() {
    gdbus call --session --dest "$mpris_bus" --object-path /org/mpris/MediaPlayer2 \
        --method org.mpris.MediaPlayer2.Player.OpenUri "$1"
}
file_url() {
    P=$1 python3 -c 'import os, urllib.parse; print("file://" + urllib.parse.quote(os.fsencode(os.environ["P"])))'
}

for refused in "$songs/notes.txt" "$songs/folder.mp3" "$songs/missing.mp3"; do
    if open_uri "$(file_url "$refused")" >"$work/open.out" 2>&1; then
        fail "OpenUri of $refused was taken"
    fi
    grep -q InvalidArgs "$work/open.out" || fail "OpenUri of $refused: $(cat "$work/open.out")"
done
[ "$(pc status)" = Stopped ] || fail "the desktop sees $(pc status) after refused OpenUris"
title_is "$win" "$jukebox_title" || fail "the title changed: $(xdotool getwindowname "$win")"

# Every announcement of the player's properties, from now on.
dbus-monitor --session "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',path='/org/mpris/MediaPlayer2'" \
    >"$work/monitor.out" 2>/dev/null &
e2e_pids+=($!)
monitor_ready() { [ -s "$work/monitor.out" ]; }
wait_until 0 "the bus monitor" monitor_ready

pc play
wait_title "$win" "1 Tagged - $jukebox_title"
is_playing() { [ "$(pc status)" = Playing ]; }
wait_until 0 "the desktop to see the song play" is_playing
has_title() { [ "$(pc metadata xesam:title 2>/dev/null)" = "Blue Moon" ]; }
wait_until 0 "the tag's title" has_title
[ "$(pc metadata xesam:artist)" = "The Tavoro Band, Its Singer" ] ||
    fail "the artists are $(pc metadata xesam:artist)"
position_moves() { [ "$(pc position | cut -d. -f1)" -ge 1 ]; }
wait_until 0 "the position to move" position_moves
pc stop
wait_title "$win" "$jukebox_title"
is_stopped() { [ "$(pc status)" = Stopped ]; }
wait_until 0 "the desktop to see the jukebox stopped" is_stopped
[ "$(pc position | cut -d. -f1)" = 0 ] || fail "the position after Turn Off is $(pc position)"
no_metadata() { [ -z "$(pc metadata xesam:title 2>/dev/null)" ]; }
wait_until 0 "no metadata after Turn Off" no_metadata

# The song's metadata was announced once with its tags, never under its file's name; at most
# once more, to add its length when the player first knew it.
awk '/^signal /{n++} {print n "\t" $0}' "$work/monitor.out" >"$work/numbered.out"
signals_with() { { grep -F "$1" "$work/numbered.out" || true; } | cut -f1 | sort -un; }
announced=$(signals_with 'string "Blue Moon"' | wc -l)
by_name=$(signals_with 'string "1 Tagged"' | wc -l)
echo "the tagged song's metadata was announced $announced time(s), $by_name time(s) under its file's name"
[ "$by_name" -eq 0 ] || fail "the song was announced under its file's name"
[ "$announced" -ge 1 ] && [ "$announced" -le 2 ] || fail "the tagged song was announced $announced times"
if [ "$announced" -eq 2 ]; then
    first=$(signals_with 'string "Blue Moon"' | head -1)
    second=$(signals_with 'string "Blue Moon"' | tail -1)
    with_length=$(signals_with 'string "mpris:length"')
    ! grep -qx "$first" <<<"$with_length" && grep -qx "$second" <<<"$with_length" ||
        fail "the song was announced again without its length coming first"
fi

close_box "$win"
wait_exit
