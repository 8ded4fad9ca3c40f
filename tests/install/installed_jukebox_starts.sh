# The install: `cmake --install` into a staging folder (DESTDIR), the desktop entry and the
# AppStream metadata through their validators, the icons at every hicolor size, and the
# installed program started from there once the way the menu starts it: with the entry's own
# command line, in the home folder, so that it opens the user's music folder. It plays a song
# from there, announces the installed entry on the session bus, finds the installed readme for
# Help and ends with status 0 at the close box.
. "$(dirname "$0")/../e2e/harness.sh"
. "$(dirname "$0")/../e2e/sessionbus.sh"
: "${INSTALL_BUILD_DIR:?INSTALL_BUILD_DIR must name the build folder to install from}"

stage=$work/stage
DESTDIR=$stage cmake --install "$INSTALL_BUILD_DIR" --prefix /usr >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
usr=$stage/usr
id=com.quorvel.TavoroJukebox
entry=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml
readme=$usr/share/doc/tavoro-jukebox/readme.txt

for file in "$usr/bin/tavoro-jukebox" "$entry" "$metainfo" "$readme"; do
    [ -f "$file" ] || fail "not installed: ${file#"$stage"}"
done
[ -x "$usr/bin/tavoro-jukebox" ] || fail "the installed program is not executable"
# The player program the jukebox starts from its own folder is installed beside it, and the
# GStreamer registry it begins its own from (a GStreamer binary registry) where it looks for it.
seed=
if [ -x "$(dirname "$E2E_APP")/tavoro-player" ]; then
    [ -x "$usr/bin/tavoro-player" ] || fail "tavoro-player is not installed beside the jukebox"
    seed=$(find "$usr/lib"* -path '*/tavoro-jukebox/gstreamer-registry.bin' -print -quit)
    [ -n "$seed" ] || fail "the player's registry seed is not installed"
    [ "$(head -c 4 "$seed" | od -An -tx1 | tr -d ' ')" = c0def00d ] ||
        fail "the installed seed is no GStreamer registry"
fi
for size in 16 22 24 32 48 64 128 256; do
    icon=$usr/share/icons/hicolor/${size}x$size/apps/$id.png
    file -b "$icon" | grep -q "^PNG image data, $size x $size," ||
        fail "no $size px PNG icon: $(file -b "$icon" 2>&1)"
done

# desktop-file-validate prints warnings and hints with status 0: none is accepted.
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $id.desktop"

# The menu's way in: the entry's command line (no field codes to expand), the program found on
# PATH, started in the home folder, with a music folder named in the user's XDG folders.
songs=$HOME/Music
mkdir -p "$songs"
printf 'XDG_MUSIC_DIR="$HOME/Music"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
make_songs Alpha
# A launcher given no files drops the entry's field codes (%F: the files of "Open with").
read -ra command <<<"$(sed -n 's/^Exec=//p' "$entry" | sed 's/ %[fFuU]//g')"
[ "${command[0]}" = tavoro-jukebox ] || fail "the entry starts '${command[0]}'"
E2E_APP=$usr/bin/tavoro-jukebox
start_desktop
start_session_bus
(cd "$HOME" && PATH="$usr/bin:$PATH" exec "${command[@]}") >>"$work/app.log" 2>&1 &
app_pid=$!
win=$(wait_jukebox)
wait_bus_name "$mpris_bus"
gdbus call --session --dest "$mpris_bus" --object-path /org/mpris/MediaPlayer2 \
    --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2 DesktopEntry |
    grep -qF "'$id'" || fail "the program does not announce the desktop entry $id"
[ "$(bus_name_pid "$mpris_bus")" = "$app_pid" ] || fail "the bus name is not the installed program's"

click "$win" "$(jukebox_button TurnOn)"
wait_title "$win" "Alpha - $jukebox_title"
# The installed player keeps its registry in the jukebox's cache folder.
if [ -n "$seed" ]; then
    registry=$(find "$XDG_CACHE_HOME/tavoro-jukebox" -name 'gstreamer-registry-*.bin' -print -quit)
    [ -n "$registry" ] || fail "the player made no registry of its own"
fi

# Help: the start folder (home) has no readme.txt, and none lies beside the installed program,
# so the About box's Help opens the installed documentation.
[ ! -e "$HOME/readme.txt" ] && [ ! -e "$usr/bin/readme.txt" ] || fail "a readme.txt in the way"
click "$win" "$(jukebox_button About)"
about=$(wait_window "About The Tavoro Jukebox")
# Help, in the About box's dialog units of "Comic Sans MS" 8 pt (7, 15).
click "$about" "$((7 * 7 / 4 + 10)) $((123 * 15 / 8 + 8))"
wait_window_gone "$about"
wait_opened "$(realpath "$readme")"

close_box "$win"
wait_exit 0
