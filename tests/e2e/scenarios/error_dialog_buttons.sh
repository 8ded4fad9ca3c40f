# Without a usable playback runtime the error dialog is the only window. Each way out ends the
# program without settings; only "Get Media Player" (clicked, or Enter while it has the focus)
# opens the page on installing GStreamer. Enter on the focused Exit presses Exit.
. "$(dirname "$0")/../harness.sh"
start_desktop
mkdir -p "$work/no-plugins"
export GST_PLUGIN_SYSTEM_PATH_1_0=$work/no-plugins GST_PLUGIN_PATH_1_0=$work/no-plugins
export GST_PLUGIN_PATH=$work/no-plugins GST_REGISTRY_1_0=$work/registry.bin
install_page=https://gstreamer.freedesktop.org/documentation/installing/on-linux.html

# Buttons of the dialog in dialog units of "MS Sans Serif" 8 pt (6, 13).
exit_button="$((7 * 6 / 4 + 10)) $((31 * 13 / 8 + 8))"
get_button="$((98 * 6 / 4 + 10)) $((31 * 13 / 8 + 8))"

for way in "click Get Media Player" "click Exit" Return "Tab Return" "Tab Tab Return" Escape \
    "close box"; do
    echo "way out: $way"
    start_jukebox
    dlg=$(wait_window "Error:")
    case $way in
    "click Get Media Player") click "$dlg" "$get_button" ;;
    "click Exit") click "$dlg" "$exit_button" ;;
    "close box") close_box "$dlg" ;;
    *) key "$dlg" $way ;;
    esac
    wait_exit
    case $way in
    "click Get Media Player" | Return | "Tab Tab Return")
        wait_opened "$install_page"
        rm -f "$opened"
        ;;
    *) nothing_opened ;;
    esac
    [ ! -e "$(dirname "$conf")" ] || fail "after $way: settings were created"
    ! find_window "$jukebox_title" >/dev/null || fail "after $way: a jukebox window appeared"
done
