#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the jukebox needs.
# Quick when everything is already there: apt is only asked when a package is missing.
set -euo pipefail

packages=(
    # build
    cmake g++ make pkg-config qt6-base-dev
    libxcb1-dev  # the frame hint of the captionless language picker on X11
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
    libseccomp-dev  # the player's sandbox: its seccomp filter
    libgtest-dev libbenchmark-dev
    # the sanitized build and the libFuzzer targets
    clang libclang-rt-14-dev
    # run: playbin, wavparse, audioconvert; mpg123 decoder, lame encoder; the sound server sink
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio gstreamer1.0-tools
    fonts-comic-neue fonts-droid-fallback  # Comic Sans MS stand-in; CJK glyphs for the picker
    # run on a desktop: the opener behind Help and the web link, and the file-type guess it
    # needs to open the readme
    xdg-utils file
    # end-to-end runs of the real program: X server, window manager, driving and watching the
    # windows (xdotool, wmctrl, xprop/xwininfo, xwd), and the private sound server the tests use
    xvfb xauth openbox xdotool wmctrl x11-utils x11-apps pulseaudio pulseaudio-utils
    # a Wayland desktop: a headless compositor with Xwayland, and Qt's Wayland platform for the
    # jukebox forced onto Wayland itself
    weston xwayland qt6-wayland
    # the session-bus interfaces under test: a private bus, gdbus and dbus-monitor, playerctl (a
    # real MPRIS client); the accessibility bus a screen reader reads the buttons through
    dbus libglib2.0-bin playerctl at-spi2-core
    # the install and the Debian package: the validators of the desktop entry and the AppStream
    # metadata, and dpkg-shlibdeps, which cpack's DEB generator asks for the shared-library
    # dependencies (file, above, tells it which installed files are programs)
    desktop-file-utils appstream dpkg-dev
    # watching and interrupting a save's system calls in the play-list tests
    strace
    # bench/desktop: the window-map watcher (Xlib); the players the jukebox is measured against
    # are the bench's own, which bench/desktop/measure.sh installs when it runs
    libx11-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
