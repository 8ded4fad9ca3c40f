#pragma once

// The oldest GStreamer the engine is built for.
constexpr const char* kMinimumGStreamerVersion = "1.16";

// True when the playback runtime cannot carry the jukebox: GStreamer does not initialise, is
// older than kMinimumGStreamerVersion, or lacks an element the engine or the sound player
// needs (playbin, an MP3 parser and decoder, wavparse, audioconvert, audioresample, appsrc,
// the audio sink).
bool IsPlaybackRuntimeMissing();
