# A person's music folder holds 100,000 songs; the jukebox starts in it with the evening's play
# list of two of them. In the editor, Add lists every song of the folder: the person scrolls to
# the end and back and takes a song from a folder of albums. Save goes to the folder of songs,
# into the albums and back out (each folder read anew); Load opens in the folder of songs and
# is scrolled. All the while the jukebox window and the editor answer the window manager's pings
# within half a second, and once each dialog has closed the jukebox's memory is back near its
# level before. Then the list is saved beside the songs, and loaded from there again.
. "$(dirname "$0")/../harness.sh"
. "$e2e_here/faults.sh"
start_desktop
make_songs Seed
# Hard links to a small song: 100,000 names in a moment (a file takes at most 65,000 links on
# some file systems: a copy of the song for every 50,000).
perl -e 'for my $n (1 .. 100000) {
    my $seed = sprintf("%s/seed%d", $ARGV[2], int(($n - 1) / 50000));
    system("cp", $ARGV[0], $seed) == 0 or die "cp\n" unless -e $seed;
    link($seed, sprintf("%s/Song %06d.mp3", $ARGV[1], $n)) or die "link: $!\n" }' \
    "$songs/Seed.mp3" "$songs" "$work" || fail "the 100,000 names could not be made"
rm "$songs/Seed.mp3"
mkdir -p "$songs/Albums/First" "$work/lists"
song_buffers=10 make_songs Encore
mv "$songs/Encore.mp3" "$songs/Albums/First/"
printf '%s\r\n' "$songs/Song 000002.mp3" "$songs/Song 000001.mp3" >"$work/lists/evening.tvl"
preset_setting Save/PlayListFileName "$work/lists/evening.tvl"

# The jukebox's resident memory in KiB.
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }
# memory_back WHAT BEFORE: the resident memory is at most 8 MiB above BEFORE (KiB) again; it
# may take a moment for a dialog's listing to be let go. A jukebox built with AddressSanitizer
# holds freed memory back on purpose (its quarantine): there it is only reported.
memory_is_back() { [ "$(rss_kib)" -le $(($1 + 8192)) ]; }
memory_back() {
    if grep -qa __asan_init "$E2E_APP"; then
        echo "memory after $1: $(($(rss_kib) / 1024)) MiB (before: $(($2 / 1024)) MiB;" \
            "not checked under AddressSanitizer)"
        return 0
    fi
    local deadline=$((SECONDS + 10))
    until memory_is_back "$2"; do
        [ $SECONDS -lt $deadline ] ||
            fail "after $1 the memory stays at $(($(rss_kib) / 1024)) MiB, from $(($2 / 1024)) MiB before"
        sleep 0.2
    done
    echo "memory after $1: $(($(rss_kib) / 1024)) MiB (before: $(($2 / 1024)) MiB)"
}

# press NAME: the editor's button.
press() { click "$ed" "$(editor_button "$1")"; }
# go_to DIALOG NAME...: types each name in the dialog's name field and presses Enter.
go_to() {
    local dialog=$1 name
    shift
    for name in "$@"; do
        key "$dialog" ctrl+a
        xdotool type --delay 5 "$name"
        xdotool key Return
    done
}

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button PlayList)"
ed=$(wait_window "$editor_title")
start_pingwatch "$win"
"$E2E_PINGWATCH" "$ed" --bound-ms 500 >"$work/editor-pings.out" 2>&1 &
editor_watch=$!
e2e_pids+=("$editor_watch")
wait_until 0 "the editor to answer its first ping" grep -qx answering "$work/editor-pings.out"
before=$(rss_kib)
echo "memory with the editor open: $((before / 1024)) MiB"

# Add: every song of the folder is listed; scroll to the end and back, then take a song from
# the folder of albums.
press Add
dialog=$(wait_window "Load Songs")
key "$dialog" shift+Tab
xdotool key End Page_Up Page_Up Home End Tab
choose_in_file_dialog "Load Songs" "Albums/First/Encore.mp3"
memory_back Add "$before"

# Save: it proposes the evening's list in its own folder; go to the songs, into the albums and
# back out, then cancel.
press Save
dialog=$(wait_window "Save Play List")
go_to "$dialog" "$songs" Albums First .. ..
key "$dialog" Escape
wait_window_gone "$dialog"
memory_back Save "$before"

# Load: the folder of songs, scrolled, then cancelled.
press Load
dialog=$(wait_window "Load Play List")
key "$dialog" shift+Tab
xdotool key End Home
key "$dialog" Escape
wait_window_gone "$dialog"
memory_back Load "$before"

editor_answered=yes
kill -TERM "$editor_watch"
wait "$editor_watch" || editor_answered=no
window_answered=yes
stop_pingwatch || window_answered=no
echo "jukebox window: $pingwatch_verdict"
echo "editor: $(grep '^pings' "$work/editor-pings.out")"
[ "$window_answered" = yes ] || fail "the jukebox window did not answer in time: $pingwatch_verdict"
[ "$editor_answered" = yes ] ||
    fail "the editor did not answer in time: $(grep '^pings' "$work/editor-pings.out")"

# What was chosen is saved and loaded: the list with the song added is written beside the
# songs, found there by Load after a song was deleted, and brings that song back.
press Save
choose_in_file_dialog "Save Play List" "$songs/Evening"
wait_file "$songs/Evening.tvl"
press Delete
press Load
choose_in_file_dialog "Load Play List" "Evening.tvl"
press Save
choose_in_file_dialog "Save Play List" "$work/lists/loaded.tvl"
wait_file "$work/lists/loaded.tvl"
for list in "$songs/Evening.tvl" "$work/lists/loaded.tvl"; do
    [ "$(tvl_titles "$list")" = "Song 000002 Song 000001 Encore" ] ||
        fail "$list holds $(tvl_titles "$list")"
done

close_box "$ed"
wait_window_gone "$ed"
close_box "$win"
wait_exit
