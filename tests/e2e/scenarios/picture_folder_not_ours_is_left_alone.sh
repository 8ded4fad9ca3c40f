# The songs' embedded pictures go into tavoro-jukebox/art in the user's cache folder only while
# that folder is the user's own: a link to elsewhere and a folder others may write are left
# alone (nothing is written through or into them) and the song shows no picture of its own; the
# same folder made private again gets the pictures. (The player's sandbox lets it write only the
# folder that was private when it started: the player that finds the folder private again asks
# to be replaced, and the next song's player writes its picture.)
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
mkdir -p "$songs" "$work/elsewhere"
for n in 1 2 3 4; do
    "$E2E_TAGSONG" picture "$work/front$n.png" "$n" || fail "no picture $n"
    "$E2E_TAGSONG" song "$songs/$n Tagged.mp3" 20 --title "Song $n" --picture "$work/front$n.png" ||
        fail "no tagged song $n"
done
holder=$XDG_CACHE_HOME/tavoro-jukebox
art=$holder/art
mkdir -p "$holder"
chmod 700 "$holder"
ln -s "$work/elsewhere" "$art"

start_jukebox
wait_bus_name "$mpris_bus"
win=$(wait_jukebox)
pc() { timeout 10 playerctl -p TavoroJukebox "$@"; }
has_metadata() { [ "$(pc metadata "$1" 2>/dev/null)" = "$2" ]; }
wait_metadata() { wait_until 0 "metadata $1 = $2" has_metadata "$1" "$2"; }
# The player tells a song's picture before it says the song plays: once the desktop sees the
# song playing, the player has done with the picture. (The title alone can show earlier: a
# player slow to start has its song announced after a bound, with the tags read so far.)
is_playing() { [ "$(pc status 2>/dev/null)" = Playing ]; }
no_picture() {
    wait_metadata xesam:title "$1"
    wait_until 0 "song $1 to play" is_playing
    [ -z "$(pc metadata mpris:artUrl 2>/dev/null)" ] || fail "$2: the song shows $(pc metadata mpris:artUrl)"
}
has_picture() { [ -n "$(pc metadata mpris:artUrl 2>/dev/null)" ]; }

pc play
wait_title "$win" "1 Tagged - $jukebox_title"
no_picture "Song 1" "a linked folder"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "written through the link: $(ls -A "$work/elsewhere")"
[ -L "$art" ] || fail "the link was replaced"

rm "$art"
mkdir "$art"
chmod 777 "$art"
pc next
wait_title "$win" "2 Tagged - $jukebox_title"
no_picture "Song 2" "a folder others may write"
[ -z "$(ls -A "$art")" ] || fail "written into a folder others may write: $(ls -A "$art")"

chmod 700 "$art"
pc next
wait_title "$win" "3 Tagged - $jukebox_title"
wait_metadata xesam:title "Song 3"
wait_until 0 "song 3 to play" is_playing
pc next
wait_title "$win" "4 Tagged - $jukebox_title"
wait_metadata xesam:title "Song 4"
wait_until 0 "a picture in the private folder" has_picture
picture=$(pc metadata mpris:artUrl) || fail "no picture in the private folder"
[ "$(dirname "${picture#file://}")" = "$art" ] || fail "the picture is at $picture"
cmp -s "${picture#file://}" "$work/front4.png" || fail "the picture written is not the song's"
close_box "$win"
wait_exit
