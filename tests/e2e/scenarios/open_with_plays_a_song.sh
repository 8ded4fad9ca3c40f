# "Open with": the menu entry takes MP3 files. Given a song with no jukebox running, the program
# starts in the song's folder and, once its window shows, plays the song as a drop of that one
# file does (switched on, captioned with the upper-cased path, not added to the list). Given a
# song while a jukebox runs, it hands the song to that one over the session bus and ends with
# status 0. The desktop's OpenUri (playerctl open) does the same; a remote URI is refused.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
song_buffers=1500 make_songs Alpha Beta Gamma
mkdir -p "$work/elsewhere"
# drop_caption NAME: the caption a drop of the song gives.
drop_caption() {
    local path=$songs/$1
    echo "${path^^} - $jukebox_title"
}

(cd "$work/elsewhere" && exec "$E2E_APP" "$songs/Beta.mp3") >>"$work/app.log" 2>&1 &
app_pid=$!
win=$(wait_jukebox)
wait_title "$win" "$(drop_caption Beta)"
wait_player_property PlaybackStatus "'Playing'"

# A second start with a song hands it over and ends.
status=0
timeout 30 "$E2E_APP" "$songs/Gamma.mp3" >>"$work/second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the hand-over ended with $status"
wait_title "$win" "$(drop_caption Gamma)"
[ "$(xdotool search --onlyvisible --name "^$jukebox_title" | wc -l)" -le 1 ] ||
    fail "a second jukebox window showed"

# A name that is not UTF-8 (Latin-1 "Café") reaches the jukebox with its own bytes.
cp "$songs/Beta.mp3" "$songs/Caf"$'\xe9'".mp3"
timeout 30 "$E2E_APP" "$songs/Caf"$'\xe9'".mp3" >>"$work/second.log" 2>&1 || fail "the Latin-1 name was not handed over"
song_url_is() { [ "$(playerctl -p TavoroJukebox metadata xesam:url)" = "file://$songs/Caf%E9.mp3" ]; }
wait_until 0 "the Latin-1 song to play" song_url_is
wait_player_property PlaybackStatus "'Playing'"

playerctl -p TavoroJukebox open "file://$songs/Alpha.mp3" || fail "playerctl open failed"
wait_title "$win" "$(drop_caption Alpha)"
if gdbus call --session --dest "$mpris_bus" --object-path /org/mpris/MediaPlayer2 \
    --method org.mpris.MediaPlayer2.Player.OpenUri "https://example.com/x.mp3" 2>"$work/refused"; then
    fail "a remote URI was taken"
fi
grep -q InvalidArgs "$work/refused" || fail "the refusal was: $(cat "$work/refused")"
title_is "$win" "$(drop_caption Alpha)" || fail "the refused URI changed the song"

# The dropped songs were never added: Turn Off and On plays the folder's first song.
click "$win" "$(jukebox_button TurnOff)"
wait_title "$win" "$jukebox_title"
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"
close_box "$win"
wait_exit
