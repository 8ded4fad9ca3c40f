# The About box opens from its button and from the window's menu, and closes by OK, Enter, Esc
# and its close box while the jukebox goes on. Help opens the readme of the song folder when it
# has one, else the program's own; the web link opens the product's site.
. "$(dirname "$0")/../harness.sh"
start_desktop
make_songs Alpha
about_title="About The Tavoro Jukebox"
# The About box's skinned buttons, in dialog units of "Comic Sans MS" 8 pt (7, 15).
help_button="$((7 * 7 / 4 + 10)) $((123 * 15 / 8 + 8))"
ok_button="$((257 * 7 / 4 + 10)) $((123 * 15 / 8 + 8))"

start_jukebox
win=$(wait_jukebox)

open_about() {
    if [ "$1" = menu ]; then
        choose_from_menu "$win" "About this program"
    else
        click "$win" "$(jukebox_button About)"
    fi
    wait_window "$about_title"
}

for way in "click OK" Return Escape "close box"; do
    for from in button menu; do
        about=$(open_about "$from")
        case $way in
        "click OK") click "$about" "$ok_button" ;;
        "close box") close_box "$about" ;;
        *) key "$about" "$way" ;;
        esac
        wait_window_gone "$about"
        jukebox_running || fail "the program ended with the About box ($way)"
    done
done

about=$(open_about button)
click "$about" "$help_button"
wait_window_gone "$about"
wait_opened "$(dirname "$E2E_APP")/readme.txt"
rm -f "$opened"

echo "the song folder's own help" >"$songs/readme.txt"
about=$(open_about menu)
click "$about" "$help_button"
wait_window_gone "$about"
wait_opened "$songs/readme.txt"
rm -f "$opened"

click "$win" "$(jukebox_button WebLink)"
wait_opened "https://www.quorvel.com/tavoro/"
[ ! -e "$conf" ] || fail "the About box or the links wrote settings: $(cat "$conf")"

close_box "$win"
wait_exit
