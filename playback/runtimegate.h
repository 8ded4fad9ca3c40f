#pragma once

// The oldest GStreamer the program runs on: the newest function it calls,
// gst_buffer_new_memdup, first appeared in 1.20. On an older runtime the dynamic linker would
// refuse the program before the gate's dialog could show.
constexpr const char* kMinimumGStreamerVersion = "1.20";

// True when the playback runtime cannot carry the jukebox: GStreamer does not initialise, is
// older than kMinimumGStreamerVersion, lacks an element the engine or the sound player needs
// (playbin, an MP3 parser and decoder, wavparse, audioconvert, audioresample, appsrc, the audio
// sink), or the player program (PlayerProgramPath) is missing or does not run: it must answer
// "--version" within a few seconds.
bool IsPlaybackRuntimeMissing();
