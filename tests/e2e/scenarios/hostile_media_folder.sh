# A person turns the jukebox on in a folder where most entries named *.mp3 are no song at all:
# a lying APE tag footer that crashes GStreamer's tag demuxer (alone and after a good song), a
# FIFO, a socket, a folder, an unreadable file, a link loop, cut-off and random files, hostile
# names. The jukebox walks the whole list, plays the three good songs in name order (the title
# follows each), comes round to them again, and still answers its close box.
. "$(dirname "$0")/../harness.sh"
start_desktop

# Good songs of about two seconds, long enough that no title goes by unseen on a loaded machine.
song_buffers=90 make_songs "02 Alpha" "08 Beta" "15 Gamma"

ape_footer() { printf 'APETAGEX\xd0\x07\x00\x00\xff\xff\xff\xff'; head -c 16 /dev/zero; }
ape_footer >"$songs/01 ape footer.mp3"
{ cat "$songs/02 Alpha.mp3"; ape_footer; } >"$songs/11 good song, then ape footer.mp3"
mkfifo "$songs/03 fifo.mp3"
# A socket file: the session bus daemon makes one where it is told to listen.
socket_pid=$(dbus-daemon --session --address="unix:path=$songs/04-socket.mp3" --fork \
    --print-pid 2>"$work/dbus.log") || fail "no socket file"
e2e_pids+=("$socket_pid")
wait_until 0 "the socket file" test -S "$songs/04-socket.mp3"
mkdir "$songs/05 folder.mp3"
# Unreadable: mode 000. Root reads it all the same, so when the tests run as root it is one more
# file of random bytes.
head -c 20000 /dev/urandom >"$songs/06 unreadable.mp3"
chmod 000 "$songs/06 unreadable.mp3"
ln -s "07 loop.mp3" "$songs/07 loop.mp3"
head -c 300 "$songs/08 Beta.mp3" >"$songs/09 cut off.mp3"
head -c 40000 /dev/urandom >"$songs/10 random bytes.mp3"
head -c 20000 /dev/urandom >"$songs/12 line"$'\n'"break.mp3"
head -c 20000 /dev/urandom >"$songs/13 <h1>BIG<u>x.mp3"
head -c 20000 /dev/urandom >"$songs/14 "$'\xff\xfe'" not UTF-8.mp3"
printf 'These are not the songs you are looking for.\r\n' >"$songs/16 text.mp3"

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button TurnOn)"
for song in "02 Alpha" "08 Beta" "15 Gamma" "02 Alpha"; do
    wait_title "$win" "$song - $jukebox_title"
done

close_box "$win"
wait_exit
expect_setting Window/AlwaysOnTop 0
[ -n "$(setting Window/XPos)" ] || fail "the window's place was not saved"
