#!/usr/bin/env bash
# Installs what is missing, builds, and starts the jukebox in the given folder of MP3 songs,
# or in a folder of demo songs made here when no folder is given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" tavoro-jukebox tavoro-assetgen

folder=${1:-}
if [ -z "$folder" ]; then
    folder="$root/build/demo-songs"
    "$root/scripts/make-demo-songs.sh" "$folder"
fi
folder=$(cd "$folder" && pwd)

cd "$folder"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$root/build/shell/tavoro-jukebox"
else
    echo "No display found: starting under xvfb-run."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/shell/tavoro-jukebox"
fi
