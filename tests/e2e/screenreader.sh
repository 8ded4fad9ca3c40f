# Helpers of the scenarios that read the program as a screen reader does, sourced after
# harness.sh and sessionbus.sh: the accessibility bus (AT-SPI) and what it says of the jukebox's
# windows and controls.

# start_screen_reader: the desktop's accessibility bus, turned on as a screen reader turns it on
# when it starts, so that programs started afterwards join it. Needs start_session_bus first.
start_screen_reader() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
    e2e_pids+=($!)
    wait_bus_name org.a11y.Bus
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled \
        "<true>" >/dev/null
    a11y_bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress | sed "s/^('\(.*\)',)\$/\1/")
}

a11y() { gdbus call --address "$a11y_bus" "$@"; }
# The jukebox's connection on the accessibility bus, as the registry lists the programs.
jukebox_on_a11y_bus() {
    local name
    for name in $(a11y --dest org.a11y.atspi.Registry --object-path /org/a11y/atspi/accessible/root \
        --method org.a11y.atspi.Accessible.GetChildren | grep -o "':[0-9.]*'" | tr -d "'"); do
        if a11y --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" |
            grep -q "uint32 $app_pid,"; then
            echo "$name"
            return 0
        fi
    done
    return 1
}
# wait_jukebox_on_a11y_bus: waits until the started jukebox has joined the accessibility bus and
# keeps its connection's name for the helpers below.
wait_jukebox_on_a11y_bus() {
    wait_until 0 "the jukebox on the accessibility bus" jukebox_on_a11y_bus
    app_a11y=$(jukebox_on_a11y_bus)
}
# accessible_text PATH PROPERTY: a text property (Name, Description) of an accessible object.
accessible_text() {
    a11y --dest "$app_a11y" --object-path "$1" --method org.freedesktop.DBus.Properties.Get \
        org.a11y.atspi.Accessible "$2" | sed "s/^(<'\(.*\)'>,)\$/\1/"
}
accessible_children() {
    a11y --dest "$app_a11y" --object-path "$1" --method org.a11y.atspi.Accessible.GetChildren |
        grep -o "'/org/a11y/atspi/accessible/[^']*'" | tr -d "'"
}
# controls_read WINDOW [ROLE]: what a screen reader reads of the controls of ROLE (push button)
# in the shown window named WINDOW, "name: description" one a line, sorted.
controls_read() {
    local window child role=${2:-push button}
    for window in $(accessible_children /org/a11y/atspi/accessible/root); do
        [ "$(accessible_text "$window" Name)" = "$1" ] || continue
        for child in $(accessible_children "$window"); do
            a11y --dest "$app_a11y" --object-path "$child" \
                --method org.a11y.atspi.Accessible.GetRoleName | grep -q "'$role'" ||
                continue
            echo "$(accessible_text "$child" Name): $(accessible_text "$child" Description)"
        done
    done | sort
}
reads_as() { [ "$(controls_read "$1" "$3")" = "$2" ]; }
# wait_read_as WINDOW EXPECTED [ROLE]
wait_read_as() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until reads_as "$1" "$2" "${3:-}"; do
        [ $SECONDS -lt $deadline ] || fail "the ${3:-push button}s of '$1' read as:
$(controls_read "$1" "${3:-}")"
        sleep 0.2
    done
}

# listen_as_screen_reader EVENT...: a listener on the accessibility bus that has asked the
# registry for these events (Qt's bridge sends only what someone listens to), as a screen reader
# asks for them; each event it hears is a line of $work/heard: "MEMBER DETAIL PATH NAME".
listen_as_screen_reader() {
    : "${E2E_SCREENREADERLISTEN:?E2E_SCREENREADERLISTEN must name the listener}"
    E2E_SCREENREADERLISTEN=$(realpath "$E2E_SCREENREADERLISTEN")
    : >"$work/heard"
    "$E2E_SCREENREADERLISTEN" "$a11y_bus" "$@" >"$work/heard" 2>"$work/listen.log" &
    e2e_pids+=($!)
    wait_until 0 "the screen reader's listener" grep -qx listening "$work/heard"
}
# heard_names MEMBER DETAIL PATH: the names heard with the events of that kind about that object,
# one a line, in order.
heard_names() {
    awk -v member="$1" -v detail="$2" -v path="$3" '
        $1 == member && $2 == detail && $3 == path { $1 = $2 = $3 = ""; sub(/^ +/, ""); print }' \
        "$work/heard"
}
# accessible_window NAME: the path of the program's shown window of that accessible name.
accessible_window() {
    local window
    for window in $(accessible_children /org/a11y/atspi/accessible/root); do
        [ "$(accessible_text "$window" Name)" = "$1" ] && echo "$window" && return 0
    done
    return 1
}
# accessible_child WINDOW-PATH ROLE: the first child of that role (a role name: "list").
accessible_child() {
    local child
    for child in $(accessible_children "$1"); do
        a11y --dest "$app_a11y" --object-path "$child" \
            --method org.a11y.atspi.Accessible.GetRoleName | grep -q "'$2'" &&
            echo "$child" && return 0
    done
    return 1
}
# items_read LIST-PATH: what a screen reader reads of the list's items, one a line: the name, and
# the description in brackets when there is one.
items_read() {
    local item description
    for item in $(accessible_children "$1"); do
        description=$(accessible_text "$item" Description)
        echo "$(accessible_text "$item" Name)${description:+ ($description)}"
    done
}
wait_items_read() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until [ "$(items_read "$1")" = "$2" ]; do
        [ $SECONDS -lt $deadline ] || fail "the list's items read as:
$(items_read "$1")"
        sleep 0.2
    done
}
# do_accessible_action PATH NAME: performs the object's action of that name, as a screen reader's
# command does.
do_accessible_action() {
    local count i
    count=$(a11y --dest "$app_a11y" --object-path "$1" --method org.freedesktop.DBus.Properties.Get \
        org.a11y.atspi.Action NActions | grep -o '[0-9]*' | tail -1)
    for ((i = 0; i < count; i++)); do
        if a11y --dest "$app_a11y" --object-path "$1" --method org.a11y.atspi.Action.GetName "$i" |
            grep -q "('$2',)"; then
            a11y --dest "$app_a11y" --object-path "$1" --method org.a11y.atspi.Action.DoAction \
                "$i" >/dev/null
            return
        fi
    done
    fail "$1 has no action $2"
}
# is_focused PATH: the object claims the keyboard focus (AT-SPI's state "focused", bit 12).
is_focused() {
    local words
    words=$(a11y --dest "$app_a11y" --object-path "$1" --method org.a11y.atspi.Accessible.GetState |
        sed -n 's/^(\[uint32 \([0-9]*\),.*/\1/p')
    [ $(((words >> 12) & 1)) -eq 1 ]
}
