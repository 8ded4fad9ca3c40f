# A start folder whose name is not UTF-8 (a name from an old Latin-1 archive): the jukebox finds
# its songs, plays them, and the desktop is shown the very file that plays.
. "$(dirname "$0")/../harness.sh"
. "$(dirname "$0")/../sessionbus.sh"
start_desktop
start_session_bus
folder=$work/$'Caf\xe9 songs'
mkdir -p "$folder"
song_buffers=400 make_songs Alpha
mv "$songs/Alpha.mp3" "$folder/"

start_jukebox "$folder"
wait_bus_name "$mpris_bus"
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"
# The engine opens it through the player: a stream of it plays.
is_playing() { player_property_has PlaybackStatus Playing; }
wait_until 0 "the song to play" is_playing
# The file's URL from its own bytes.
expected="file://$(P="$folder/Alpha.mp3" python3 -c \
    'import os, urllib.parse; print(urllib.parse.quote(os.fsencode(os.environ["P"])))')"
url=$(player_property Metadata | grep -o "'xesam:url': <'[^']*'>" | sed "s/.*<'\(.*\)'>/\1/")
echo "xesam:url $url; the file $expected"
[ "$url" = "$expected" ] || fail "xesam:url is $url, the file that plays is $expected"

close_box "$win"
wait_exit
