# On a desktop that offers its own file chooser (the XDG desktop portal; here the tests' stand-in
# on the scenario's session bus), the editor's Load, Save and Add ask the person there, titled as
# the jukebox's dialogs, with their filter, the start folder and the editor as the window the
# chooser belongs to, and the window answers all the while. The play list chosen there is
# loaded; a Save cancelled there writes nothing. Once the portal fails a call, the jukebox's own
# dialog opens instead, for that choice and every later one.
. "$(dirname "$0")/../harness.sh"
. "$e2e_here/sessionbus.sh"
. "$e2e_here/faults.sh"
: "${E2E_PORTALSTANDIN:?E2E_PORTALSTANDIN must name the portal stand-in}"
start_desktop
start_session_bus
make_songs Alpha Beta Extra
mkdir -p "$work/lists" "$work/more"
mv "$songs/Extra.mp3" "$work/more/"
printf '%s\r\n' "$songs/Beta.mp3" "$songs/Alpha.mp3" >"$work/lists/evening.tvl"

portal_log=$work/portal.log
printf 'choose\t%s\ncancel\nerror\n' "$work/lists/evening.tvl" >"$work/portal-script"
"$E2E_PORTALSTANDIN" "$work/portal-script" "$portal_log" >"$work/portal.out" 2>&1 &
e2e_pids+=($!)
wait_until 0 "the portal stand-in" grep -qx ready "$work/portal.out"
portal_calls() { [ -f "$portal_log" ] && grep -vc '^closed ' "$portal_log" || echo 0; }
# portal_field N KEY: the value of KEY in the portal's Nth call.
portal_field() { sed -n "$1p" "$portal_log" | tr '|' '\n' | sed -n "s/^$2=//p"; }

start_jukebox
win=$(wait_jukebox)
click "$win" "$(jukebox_button PlayList)"
ed=$(wait_window "$editor_title")
start_pingwatch "$win"

# Load: the portal's choice is loaded.
click "$ed" "$(editor_button Load)"
wait_until 0 "the portal to be asked for a play list" eval '[ "$(portal_calls)" -ge 1 ]'
[ "$(sed -n 1p "$portal_log" | cut -d'|' -f1)" = OpenFile ] || fail "Load asked: $(sed -n 1p "$portal_log")"
[ "$(portal_field 1 title)" = "Load Play List" ] || fail "Load's title: $(portal_field 1 title)"
[ "$(portal_field 1 filters)" = "Play List Files (*.tvl): *.tvl *.TVL" ] ||
    fail "Load's filter: $(portal_field 1 filters)"
[ "$(portal_field 1 current_folder)" = "$songs" ] || fail "Load's folder: $(portal_field 1 current_folder)"
[ "$(portal_field 1 parent)" = "$(printf 'x11:%x' "$ed")" ] ||
    fail "the chooser's window is $(portal_field 1 parent), the editor is $(printf 'x11:%x' "$ed")"

# Save: cancelled in the portal, nothing is written.
click "$ed" "$(editor_button Save)"
wait_until 0 "the portal to be asked where to save" eval '[ "$(portal_calls)" -ge 2 ]'
[ "$(portal_field 2 title)" = "Save Play List" ] || fail "Save's title: $(portal_field 2 title)"
# The loaded list is remembered: Save proposes it, in its own folder.
[ "$(portal_field 2 current_name)" = evening.tvl ] || fail "Save proposed $(portal_field 2 current_name)"
[ "$(portal_field 2 current_folder)" = "$work/lists" ] ||
    fail "Save's folder: $(portal_field 2 current_folder)"

# Add: the portal fails the call; the jukebox's own dialog asks instead.
click "$ed" "$(editor_button Add)"
choose_in_file_dialog "Load Songs" "$work/more/Extra.mp3"
[ "$(portal_calls)" = 3 ] || fail "the portal was asked $(portal_calls) times"
[ "$(portal_field 3 multiple)" = true ] || fail "Add did not ask for several songs"

# From then on the jukebox's own dialog opens at once: the list saved is the one loaded, with
# the song added; the cancelled Save wrote nothing.
click "$ed" "$(editor_button Save)"
choose_in_file_dialog "Save Play List" "$work/lists/after.tvl"
wait_file "$work/lists/after.tvl"
[ "$(tvl_titles "$work/lists/after.tvl")" = "Beta Alpha Extra" ] ||
    fail "saved: $(tvl_titles "$work/lists/after.tvl")"
[ "$(portal_calls)" = 3 ] || fail "the portal was asked again"
[ "$(ls "$work/lists")" = "$(printf 'after.tvl\nevening.tvl')" ] || fail "the lists folder holds $(ls "$work/lists")"
window_answered_throughout
echo "$pingwatch_verdict"

close_box "$ed"
wait_window_gone "$ed"
close_box "$win"
wait_exit
