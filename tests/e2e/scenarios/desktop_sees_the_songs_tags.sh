# A desktop media client (playerctl) sees what each song's file says of itself: title, artist,
# album, track number and its embedded picture (written into the user's cache folder); a song
# without a picture of its own shows the cover beside it. A title of 300 KB is cut, a broken tag
# shows clean text, and neither keeps the song from playing or the jukebox from going on.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
mkdir -p "$songs"
"$E2E_TAGSONG" picture "$work/front.png" 1 || fail "no picture"
"$E2E_TAGSONG" picture "$songs/cover.png" 2 || fail "no cover"
"$E2E_TAGSONG" song "$songs/1 Tagged.mp3" 20 --title "Blue Moon" --artist "The Tavoro Band" \
    --album "Night Songs" --track 3 --picture "$work/front.png" || fail "no tagged song"
head -c 300000 /dev/zero | tr '\0' x >"$work/huge-title"
"$E2E_TAGSONG" song "$songs/2 Huge.mp3" 20 --title-file "$work/huge-title" --artist Huge ||
    fail "no song with a huge tag"
# An ID3v2.4 tag by hand: a UTF-8 title that is not UTF-8 and holds control characters, then
# an artist frame that claims more bytes than the tag holds.
song_buffers=900 make_songs plain
{
    printf 'ID3\x04\x00\x00\x00\x00\x00\x2a'
    printf 'TIT2\x00\x00\x00\x10\x00\x00\x03Bad \xff\xfe\x80\n\x01 title'
    printf 'TPE1\x7f\x7f\x7f\x7f\x00\x00\x03Over'
    cat "$songs/plain.mp3"
} >"$songs/3 Broken.mp3"
mv "$songs/plain.mp3" "$songs/4 Plain.mp3"

start_jukebox
wait_bus_name "$mpris_bus"
win=$(wait_jukebox)
pc() { timeout 10 playerctl -p TavoroJukebox "$@"; }
has_metadata() { [ "$(pc metadata "$1" 2>/dev/null)" = "$2" ]; }
wait_metadata() { wait_until 0 "metadata $1 = $2" has_metadata "$1" "$2"; }
art_path() {
    local url
    url=$(pc metadata mpris:artUrl) || return 1
    [[ $url == file://* ]] || return 1
    echo "${url#file://}"
}

pc play
wait_title "$win" "1 Tagged - $jukebox_title"
wait_metadata xesam:title "Blue Moon"
wait_metadata xesam:artist "The Tavoro Band"
wait_metadata xesam:album "Night Songs"
wait_metadata xesam:trackNumber 3
# The picture may be told after the title when the song was announced before it played (a
# player slow to start); it is there once the song plays.
wait_until 0 "the tagged song's picture" art_path
art=$(art_path) || fail "no picture for the tagged song"
[ "$(dirname "$art")" = "$XDG_CACHE_HOME/tavoro-jukebox/art" ] || fail "the picture is at $art"
cmp -s "$art" "$work/front.png" || fail "the picture written is not the song's"

pc next
wait_title "$win" "2 Huge - $jukebox_title"
wait_metadata xesam:artist Huge
title=$(pc metadata xesam:title)
[ "$title" = "$(head -c 1024 "$work/huge-title")" ] || fail "the huge title came as ${#title} bytes"
wait_metadata mpris:artUrl "file://$songs/cover.png"

pc next
wait_title "$win" "3 Broken - $jukebox_title"
# The window's title stands where the tag has nothing readable; whatever shows is clean UTF-8.
wait_metadata mpris:artUrl "file://$songs/cover.png"
title=$(pc metadata xesam:title)
[ -n "$title" ] || fail "no title for the broken song"
printf '%s' "$title" | iconv -f UTF-8 -t UTF-8 >/dev/null || fail "the title is not UTF-8: $title"
[[ $title != *$'\n'* ]] || fail "a line break reached the desktop"
is_playing() { [ "$(pc status)" = Playing ]; }
wait_until 0 "the broken song to play" is_playing

pc next
wait_title "$win" "4 Plain - $jukebox_title"
wait_metadata xesam:title "4 Plain"
has_no_artist() { [ -z "$(pc metadata xesam:artist 2>/dev/null)" ]; }
wait_until 0 "no artist for the plain song" has_no_artist
close_box "$win"
wait_exit
