#!/usr/bin/env bash
# Makes the bundled demo folder: a few short tunes synthesised by the project's own asset
# generator and encoded to MP3 with GStreamer. Does nothing when the folder is already filled.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
mkdir -p "$folder"
if ls "$folder"/*.mp3 >/dev/null 2>&1; then
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/build/tools/tavoro-assetgen" --demo-songs "$work"
# The encodes run side by side; each must succeed. Each song is tagged as one album, with the
# generator's cover beside it.
encodes=()
track=0
for wav in "$work"/*.wav; do
    name=$(basename "$wav" .wav)
    track=$((track + 1))
    # gst-launch reads the quotes of the property's value; the escaped ones are the tag texts'.
    tags="title=\\\"$name\\\",artist=\\\"The Tavoro Jukebox\\\",album=\\\"Demo Songs\\\""
    tags+=",track-number=(uint)$track"
    gst-launch-1.0 -q filesrc location="$wav" ! wavparse ! audioconvert ! audioresample \
        ! lamemp3enc target=bitrate bitrate=128 ! taginject tags="\"$tags\"" ! id3v2mux \
        ! filesink location="$folder/$name.mp3" &
    encodes+=($!)
done
for pid in "${encodes[@]}"; do
    wait "$pid"
done
cp "$work/cover.png" "$folder/cover.png"
cp "$root/resources/readme.txt" "$folder/readme.txt" 2>/dev/null || true
