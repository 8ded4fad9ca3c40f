# Shared harness of the end-to-end scenarios: the real jukebox on its own Xvfb display with a
# real window manager (openbox), a private HOME, and helpers that drive it the way a person does
# (xdotool) and watch what the window manager and the settings file see (wmctrl, xprop, xwd).
#
# Adding a scenario: put a bash file in tests/e2e/scenarios/, named after what
# the person does (close_box_saves_position.sh). CMake registers every file there as its own
# ctest entry "e2e.<name>" (re-run cmake, or just build: the folder is watched). The file starts
# with
#     . "$(dirname "$0")/../harness.sh"
#     start_desktop
# and then reads like a person's steps:
#     make_songs Alpha Beta
#     start_jukebox
#     win=$(wait_jukebox)
#     click "$win" "$(jukebox_button TurnOn)"
#     wait_title "$win" "Alpha - The Tavoro Jukebox"
#     close_box "$win"
#     wait_exit
#     expect_setting Window/AlwaysOnTop 0
# Rules: never sleep a fixed time, wait for a state (wait_until and the wait_* helpers); fail
# with `fail "what went wrong"`. Everything started here is ended when the scenario ends, and
# the temporary HOME is removed. Run one scenario by hand with
#     E2E_APP=build/shell/tavoro-jukebox bash tests/e2e/scenarios/NAME.sh
# (ctest passes E2E_APP and the E2E_* variables that name the tests' own tools; E2E_KEEP=1
# keeps the work folder for a look). Scenarios that need more source a helper file after this
# one: sessionbus.sh (a private session bus), screenreader.sh, wayland.sh, and faults.sh (the
# outside world failing on purpose: a hung mount, a stopped sound server, a dying player).

set -euo pipefail

: "${E2E_APP:?E2E_APP must name the jukebox binary}"
E2E_APP=$(realpath "$E2E_APP")
E2E_TIMEOUT=${E2E_TIMEOUT:-40}
e2e_scenario=$(basename "$0" .sh)
e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/tavoro-e2e.XXXXXX")
songs=$work/songs
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config
export XDG_DATA_HOME=$HOME/.local/share
export XDG_CACHE_HOME=$HOME/.cache
export XDG_CONFIG_DIRS=$work/etc-xdg
export XDG_RUNTIME_DIR=$work/runtime
export TAVORO_AUDIO_SINK=${TAVORO_AUDIO_SINK:-"fakesink sync=true"}
# The desktop's file opener must not find a real browser or editor.
export BROWSER=
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$songs"
chmod 700 "$XDG_RUNTIME_DIR"
# The jukebox's settings file: organisation Quorvel, application the executable's base name.
conf=$XDG_CONFIG_HOME/Quorvel/$(basename "$E2E_APP").conf

# The desktop's opener (xdg-open, as Help, the web link and "Get Media Player" use it) finds a
# recorder instead of a browser or an editor: every file or address opened is appended to
# $opened, one a line.
opened=$work/opened
mkdir -p "$work/bin" "$XDG_DATA_HOME/applications"
cat >"$work/bin/record-open" <<RECORDER
#!/bin/sh
printf '%s\n' "\$1" >>"$opened"
RECORDER
chmod +x "$work/bin/record-open"
cat >"$XDG_DATA_HOME/applications/tavoro-e2e-recorder.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Opener recorder
Exec=$work/bin/record-open %u
MimeType=text/plain;x-scheme-handler/http;x-scheme-handler/https;
DESKTOP
cat >"$XDG_CONFIG_HOME/mimeapps.list" <<MIMEAPPS
[Default Applications]
text/plain=tavoro-e2e-recorder.desktop
x-scheme-handler/http=tavoro-e2e-recorder.desktop
x-scheme-handler/https=tavoro-e2e-recorder.desktop
MIMEAPPS

# wait_opened TEXT: waits until the opener was asked for TEXT (a path or an address).
was_opened() { [ -f "$opened" ] && grep -qxF "$1" "$opened"; }
wait_opened() { wait_until 0 "'$1' to be opened" was_opened "$1"; }
# nothing_opened: nothing was asked of the opener. An opener is started detached, so a marker
# opened afterwards is waited for first: the program's own requests came before it.
nothing_opened() {
    local marker=https://marker.invalid/$RANDOM
    xdg-open "$marker" >/dev/null 2>&1 &
    wait_opened "$marker"
    [ "$(cat "$opened")" = "$marker" ] || fail "opened: $(grep -vxF "$marker" "$opened")"
    rm -f "$opened"
}

e2e_pids=()   # helpers to end at the end: window manager, drag sources, sound server…
# Commands run first at the end, before anything is ended: they undo a fault the jukebox may be
# stuck in (a hung mount, a stopped sound server), so that it can be ended at all.
e2e_on_exit=()
xvfb_pid=
app_pid=

# The exit status of a scenario that cannot run here (CMake's SKIP_RETURN_CODE).
readonly e2e_skipped=77

e2e_cleanup() {
    local status=$?
    set +e
    local undo
    for undo in "${e2e_on_exit[@]}"; do
        $undo
    done
    if [ "$status" -ne 0 ] && [ "$status" -ne "$e2e_skipped" ] && [ -f "$work/app.log" ]; then
        echo "--- $e2e_scenario: the jukebox's output ---" >&2
        tail -n 40 "$work/app.log" >&2
    fi
    # A jukebox a scenario stopped (SIGSTOP) ends only once it runs again.
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && kill -CONT "$app_pid" 2>/dev/null
    for pid in "${e2e_pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    [ -f "$XDG_RUNTIME_DIR/pulse/pid" ] && kill "$(cat "$XDG_RUNTIME_DIR/pulse/pid")" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    if [ -n "${E2E_KEEP:-}" ]; then
        echo "work folder kept: $work" >&2
    else
        rm -rf "$work"
    fi
    if [ "$status" -eq 0 ]; then
        echo "PASS: $e2e_scenario"
    elif [ "$status" -eq "$e2e_skipped" ]; then
        echo "SKIP: $e2e_scenario"
    else
        echo "FAIL: $e2e_scenario" >&2
    fi
    exit "$status"
}
trap e2e_cleanup EXIT

# fail WHY: ends the scenario as failed; works inside the commands wait_until runs too.
exec 9>&2
fail() {
    echo "$e2e_scenario: $*" >&9
    exit 1
}

# skip WHY: ends the scenario as not run, because this machine lacks what it needs.
skip() {
    echo "$e2e_scenario: skipped: $*" >&9
    exit "$e2e_skipped"
}

# wait_until SECONDS WHAT COMMAND…: runs COMMAND until it succeeds; fails naming WHAT after
# SECONDS (0 = the default time-out).
wait_until() {
    local seconds=$1 what=$2
    shift 2
    [ "$seconds" -gt 0 ] || seconds=$E2E_TIMEOUT
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || fail "timed out waiting for $what"
        sleep 0.1
    done
}

# start_desktop [DEPTH] [nowm]: an Xvfb screen of 1024x768 at DEPTH bits (24) on a free display,
# with openbox managing it unless "nowm" is given.
start_desktop() {
    local depth=${1:-24} wm=${2:-openbox}
    local fifo=$work/displayfd
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "1024x768x$depth" -nolisten tcp -noreset 3>"$fifo" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local number
    read -r -t "$E2E_TIMEOUT" number <"$fifo" || fail "Xvfb did not start"
    export DISPLAY=:$number
    if [ "$wm" != nowm ]; then
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
        e2e_pids+=($!)
        wait_until 0 "openbox" wmctrl -m
    fi
}

# make_songs NAME…: generated MP3 songs in the start folder, of about 0.7 s (song_buffers=400
# before the call makes them about 9 s long).
make_songs() {
    local song
    for song in "$@"; do
        gst-launch-1.0 -q audiotestsrc num-buffers="${song_buffers:-30}" ! audioconvert ! lamemp3enc \
            ! filesink location="$songs/$song.mp3" >/dev/null
    done
}

# preset_setting GROUP/KEY VALUE: a value the jukebox finds at its next start.
preset_setting() {
    local group=${1%%/*} key=${1#*/} value=$2
    mkdir -p "$(dirname "$conf")"
    touch "$conf"
    if grep -q "^\[$group\]\$" "$conf"; then
        sed -i "/^\[$group\]\$/a $key=$value" "$conf"
    else
        printf '[%s]\n%s=%s\n\n' "$group" "$key" "$value" >>"$conf"
    fi
}

# setting GROUP/KEY: prints the value in the settings file (empty when absent).
setting() {
    local group=${1%%/*} key=${1#*/}
    [ -f "$conf" ] || return 0
    awk -v group="[$group]" -v key="$key" '
        /^\[/ { inside = ($0 == group); next }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$conf"
}

has_setting() { [ "$(setting "$1")" = "$2" ]; }

expect_setting() {
    local actual
    actual=$(setting "$1")
    [ "$actual" = "$2" ] || fail "setting $1 is '$actual', expected '$2'"
}

wait_setting() { wait_until 0 "setting $1=$2" has_setting "$1" "$2"; }

# start_jukebox [FOLDER]: starts the program in FOLDER (the songs folder), output to app.log.
start_jukebox() {
    local folder=${1:-$songs}
    (cd "$folder" && exec "$E2E_APP") >>"$work/app.log" 2>&1 &
    app_pid=$!
}

jukebox_running() { kill -0 "$app_pid" 2>/dev/null; }

# wait_exit [STATUS]: waits for the program to end and checks its exit status (0).
wait_exit() {
    local expected=${1:-0} status=0
    wait_until 0 "the jukebox to end" eval '! jukebox_running'
    wait "$app_pid" || status=$?
    app_pid=
    [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
}

# refused_with_error_dialog WHY: the program started last shows the runtime error dialog as its
# only window, Esc ends it, and it wrote no settings (WHY names the cause in a failure).
refused_with_error_dialog() {
    local dlg
    dlg=$(wait_window "Error:")
    key "$dlg" Escape
    wait_exit
    [ ! -e "$(dirname "$conf")" ] || fail "a start $1 created settings"
    ! find_window "$jukebox_title" >/dev/null || fail "a jukebox window appeared"
}

# find_window NAME [WIDTH]: prints the id of a shown window named exactly NAME (and WIDTH wide).
find_window() {
    local name=$1 width=${2:-} id
    for id in $(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null); do
        if [ -z "$width" ] || [ "$(window_size "$id" | cut -d' ' -f1)" = "$width" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# wait_window NAME [WIDTH]: waits for find_window and prints the id.
find_window_into() {
    local file=$1
    shift
    find_window "$@" >"$file"
}
wait_window() {
    local found=$work/found-window
    wait_until 0 "a window named '$1'${2:+ $2 px wide}" find_window_into "$found" "$@"
    cat "$found"
}

window_gone() { ! xdotool getwindowname "$1" >/dev/null 2>&1 || ! is_viewable "$1"; }
wait_window_gone() { wait_until 0 "window $1 to go" window_gone "$1"; }
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# The jukebox window (327 px wide) and the splash (320 px) share the title.
readonly jukebox_title="The Tavoro Jukebox"
wait_jukebox() { wait_window "$jukebox_title" 327; }
wait_splash() { wait_window "$jukebox_title" 320; }

title_is() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }
wait_title() {
    local deadline=$((SECONDS + E2E_TIMEOUT)) now=
    until now=$(xdotool getwindowname "$1" 2>/dev/null) && [ "$now" = "$2" ]; do
        [ $SECONDS -lt $deadline ] || fail "timed out waiting for title '$2' (it is '$now')"
        sleep 0.1
    done
}

wait_file() { wait_until 0 "file $1" test -e "$1"; }

# window_pos WIN / window_size WIN: "X Y" of the client area on the screen, "WIDTH HEIGHT".
window_geometry() {
    local X= Y= WIDTH= HEIGHT= SCREEN= WINDOW= shell
    shell=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
    eval "$shell"
    echo "$X $Y $WIDTH $HEIGHT"
}
window_pos() { window_geometry "$1" | cut -d' ' -f1,2; }
window_size() { window_geometry "$1" | cut -d' ' -f3,4; }

# pointer_to WIN X Y: moves the mouse to X, Y inside the window's client area and waits until
# it is there. xdotool's --sync waits for the pointer to move, which takes its 15 s time-out when
# the pointer is there already (a second click on the same button), so it first steps aside.
pointer_to() {
    xdotool mousemove --window "$1" "$(($2 + 1))" "$3"
    xdotool mousemove --sync --window "$1" "$2" "$3"
}

# click WIN "X Y" [BUTTON]: a mouse click at X, Y inside the window's client area.
click() {
    local win=$1 button=${3:-1}
    read -r x y <<<"$2"
    pointer_to "$win" "$x" "$y"
    xdotool click "$button"
}

# activate WIN: raises the window and gives it the keyboard through the window manager.
activate() {
    wait_until 0 "window $1 to take the keyboard" xdotool windowactivate --sync "$1"
}

# key WIN KEY…: presses keys (xdotool names: Return, Escape, Tab, alt+F4…) in the window.
key() {
    local win=$1
    shift
    activate "$win"
    xdotool key --clearmodifiers "$@"
}

# close_box WIN: what the close box does: the window manager asks the window to close.
close_box() { wmctrl -i -c "$1"; }

# wm_states WIN: the window manager's _NET_WM_STATE atoms of the window, one a line.
wm_states() {
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= //p' | tr ',' '\n' | tr -d ' '
}
has_wm_state() { wm_states "$1" | grep -qx "$2"; }
lacks_wm_state() { ! has_wm_state "$1" "$2"; }

# screenshot WIN FILE: the window's pixels (xwd does not grab the server); same_picture A B
# compares two such pictures, ignoring the header that carries the window's name.
screenshot() { xwd -silent -id "$1" -out "$2"; }
xwd_pixels() {
    local header
    header=$(od -An -N4 -tu1 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    tail -c +"$((header + 1))" "$1"
}
same_picture() { cmp -s <(xwd_pixels "$1") <(xwd_pixels "$2"); }
# settled_screenshot WIN FILE: a picture of the window once two taken in a row agree.
screenshot_agrees() {
    screenshot "$1" "$work/now.xwd" || return 1
    same_picture "$work/now.xwd" "$2" && return 0
    mv "$work/now.xwd" "$2"
    return 1
}
settled_screenshot() {
    screenshot "$1" "$2"
    wait_until 0 "the window to settle" screenshot_agrees "$1" "$2"
}

# Pixel positions of the jukebox window's skinned buttons (inside each, near its top-left
# corner), from the window's template in dialog units of "Comic Sans MS" 8 pt (7, 15).
jukebox_button() {
    local dlu
    case $1 in
    TurnOn | TurnOff) dlu="107 5" ;;
    PlayList) dlu="107 42" ;;
    PlayNext) dlu="107 79" ;;
    About) dlu="107 116" ;;
    WebLink) dlu="107 153" ;;
    *) fail "no jukebox button $1" ;;
    esac
    read -r x y <<<"$dlu"
    echo "$((x * 7 / 4 + 12)) $((y * 15 / 8 + 10))"
}

# The jukebox window's own menu (the right mouse button), with its items in this order.
readonly menu_items=("About this program" "Always on top" "Change Dancer")

# A shown menu is an override-redirect window of the program that is not a tooltip.
is_popup_menu() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
        ! xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP
}
popup_menu_shown() {
    local id
    for id in $(xdotool search --onlyvisible --class "^$(basename "$E2E_APP")\$" 2>/dev/null); do
        is_popup_menu "$id" && return 0
    done
    return 1
}

# choose_from_menu WIN ITEM: opens the window's menu with a right click on its dancer picture and
# chooses ITEM with the keyboard, the way the menu is walked by a person who reads it.
choose_from_menu() {
    local win=$1 item=$2 i steps=
    for i in "${!menu_items[@]}"; do
        [ "${menu_items[$i]}" = "$item" ] && steps=$((i + 1))
    done
    [ -n "$steps" ] || fail "no menu item '$item'"
    activate "$win"
    click "$win" "40 40" 3
    wait_until 0 "the window's menu" popup_menu_shown
    for ((i = 0; i < steps; i++)); do
        xdotool key Down
    done
    xdotool key Return
    wait_until 0 "the menu to close" eval '! popup_menu_shown'
}

# drag_files_onto WIN "X Y" FILE…: starts a drag source of the test's own offering FILEs (paths
# or URLs) as a text/uri-list, and drags with the mouse from it onto X, Y inside WIN, the way
# files come from a file manager. Releases the button once WIN has accepted the drop and waits
# for the drag's end.
drag_state() { grep -qx "$1" "$work/drag.out"; }
drag_files_onto() {
    : "${E2E_DRAGSOURCE:?E2E_DRAGSOURCE must name the drag source}"
    E2E_DRAGSOURCE=$(realpath "$E2E_DRAGSOURCE")
    local win=$1 target=$2 source tx ty
    shift 2
    # The previous drag source has served its drop.
    [ -z "${drag_source_pid:-}" ] || kill "$drag_source_pid" 2>/dev/null || true
    : >"$work/drag.out"
    "$E2E_DRAGSOURCE" "$@" >"$work/drag.out" 2>>"$work/drag.log" &
    drag_source_pid=$!
    e2e_pids+=($!)
    source=$(wait_window "Drag source")
    read -r tx ty <<<"$target"
    pointer_to "$source" 60 60
    xdotool mousedown 1
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until drag_state dragging; do
        [ $SECONDS -lt $deadline ] || fail "the drag did not start"
        xdotool mousemove_relative --sync 1 1
    done
    # Each move over the target is a position the window answers; keep moving until it takes
    # the drop.
    local x=$((tx - 10))
    until drag_state accepted; do
        [ $SECONDS -lt $deadline ] || fail "the window did not take the drop"
        xdotool mousemove --sync --window "$win" "$x" "$ty"
        x=$((x >= tx ? tx - 10 : x + 1))
    done
    pointer_to "$win" "$tx" "$ty"
    xdotool mouseup 1
    wait_until 0 "the drag to end" drag_state copied
}

# The play-list editor: its title, and places inside its skinned buttons and its list, from its
# template in dialog units of "MS Sans Serif" 8 pt (6, 13).
readonly editor_title="The Tavoro Jukebox Play List"
editor_button() {
    local dlu
    case $1 in
    OK) dlu="148 7" ;;
    Cancel) dlu="148 209" ;;
    Up) dlu="10 7" ;;
    Down) dlu="10 218" ;;
    Delete) dlu="148 55" ;;
    Add) dlu="148 88" ;;
    Load) dlu="148 123" ;;
    Save) dlu="148 159" ;;
    *) fail "no editor button $1" ;;
    esac
    read -r x y <<<"$dlu"
    echo "$((x * 6 / 4 + 10)) $((y * 13 / 8 + 8))"
}
# editor_list_point DY: a point DY pixels below the top of the editor's list (the first row is
# at least 14 pixels high, so 8 is inside it).
editor_list_point() { echo "$((10 * 6 / 4 + 30)) $((26 * 13 / 8 + 2 + $1))"; }

# choose_in_file_dialog TITLE PATH: in the file dialog titled TITLE, types PATH as the file
# name and presses Enter.
choose_in_file_dialog() {
    local dialog
    dialog=$(wait_window "$1")
    key "$dialog" ctrl+a
    xdotool type --delay 5 "$2"
    xdotool key Return
    wait_window_gone "$dialog"
}

# tvl_titles FILE: the songs of a play-list file as their names without folder and ".mp3",
# separated by spaces.
tvl_titles() {
    tr -d '\r' <"$1" | while IFS= read -r path; do
        name=${path##*/}
        printf '%s ' "${name%.mp3}"
    done | sed 's/ $//'
}

# language_picker: prints the id of the shown language picker, which the jukebox opens on system
# command 64: the program's only window of the dialog type.
language_picker() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$app_pid" '' 2>/dev/null); do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
wait_language_picker() {
    local found=$work/found-picker
    wait_until 0 "the language picker" eval 'language_picker >"$found"'
    cat "$found"
}

# pixel_at FILE X Y: "R G B" of the pixel at X, Y of an xwd picture of 24 or 32 bits per pixel
# (an Xvfb screen of depth 24). The header's fields are big-endian; the pixels follow the colour
# table in the picture's own byte order.
xwd_field() { od -An -j "$2" -N4 -tu1 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
pixel_at() {
    local file=$1 x=$2 y=$3 header order bpp bpl ncolors
    header=$(xwd_field "$file" 0)
    order=$(xwd_field "$file" 28)
    bpp=$(xwd_field "$file" 44)
    bpl=$(xwd_field "$file" 48)
    ncolors=$(xwd_field "$file" 76)
    [ "$bpp" = 24 ] || [ "$bpp" = 32 ] || fail "pixel_at reads 24 or 32 bits per pixel, not $bpp"
    od -An -j "$((header + ncolors * 12 + y * bpl + x * bpp / 8))" -N"$((bpp / 8))" -tu1 "$file" |
        awk -v order="$order" '{
            if (order == 0) print $3, $2, $1; else if (NF == 3) print $1, $2, $3; else print $2, $3, $4 }'
}
