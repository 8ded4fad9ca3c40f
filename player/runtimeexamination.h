#pragma once

#include "protocol/playerprotocol.h"

// The player's examination of the GStreamer runtime, which it answers for the jukebox's start-up
// check (the jukebox loads no GStreamer): the version, and every part that playback needs and
// this runtime lacks: playbin, an MP3 parser and decoder, wavparse, audioconvert,
// audioresample, appsrc, and the audio sink. GStreamer must be initialised.
CRuntimeReport ExamineRuntime();
