#pragma once

#include <chrono>

class CPlayerSupervisor;

// The oldest GStreamer the program runs on: the newest function the player calls,
// gst_buffer_new_memdup, first appeared in 1.20. On an older runtime the dynamic linker would
// refuse the player before it could answer.
constexpr const char* kMinimumGStreamerVersion = "1.20";

// The player must say what the runtime holds within this, counted from the check: it says it
// once it has loaded GStreamer and its plug-in registry, a few hundred milliseconds on a loaded
// machine and seconds only while GStreamer rebuilds the registry.
constexpr std::chrono::milliseconds kRuntimeExaminationBound{10000};

// True when the playback runtime cannot carry the jukebox: the player program (player, which
// examines GStreamer on the jukebox's behalf: this process loads none) cannot start or does not
// answer within kRuntimeExaminationBound, or the GStreamer it found does not initialise, is
// older than kMinimumGStreamerVersion, or lacks an element playback needs (playbin, an MP3
// parser and decoder, wavparse, audioconvert, audioresample, appsrc, the audio sink). Says on
// standard error why, since the error dialog blames the installation.
bool IsPlaybackRuntimeMissing(CPlayerSupervisor& player);
