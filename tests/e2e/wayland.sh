# Helpers of the scenarios about a Wayland desktop, sourced after harness.sh: a headless Wayland
# compositor (weston) with its X server for X11 programs (Xwayland), as the major desktops run
# today.

# start_wayland_desktop: the compositor on a socket of this scenario's own runtime folder, with
# WAYLAND_DISPLAY, XDG_SESSION_TYPE=wayland and DISPLAY (its Xwayland) exported as a Wayland
# session has them. Ended with the scenario.
start_wayland_desktop() {
    export WAYLAND_DISPLAY=tavoro-e2e XDG_SESSION_TYPE=wayland
    weston --backend=headless-backend.so --xwayland --socket="$WAYLAND_DISPLAY" --idle-time=0 \
        >"$work/weston.log" 2>&1 &
    e2e_pids+=($!)
    wait_until 0 "weston's X server" grep -q 'xserver listening on display :' "$work/weston.log"
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
    export DISPLAY
    # The X server starts when its first client comes.
    wait_until 0 "Xwayland" xdpyinfo
}
