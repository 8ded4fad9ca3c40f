#pragma once

#include "player/gsthandle.h"

#include <functional>

// What a stream is to the sound server, which may treat the two differently (a server corks
// music during a call, and mixes events in).
enum class EAudioRole
{
    kMusic, // a song
    kEvent, // an interface sound
};

// The one audio output of songs and interface sounds. By default it is autoaudiosink (the
// desktop's sound server, told the stream's role and the jukebox's icon); the environment
// variable TAVORO_AUDIO_SINK may describe another sink as a GStreamer bin description
// ("fakesink sync=true"). Returns a new element owned by the caller, or null when the sink
// cannot be made (an unknown element in the description); a refused description is named on
// standard error, once.
CGstElementPtr MakeAudioSink(EAudioRole role = EAudioRole::kMusic);

// The sink MakeAudioSink makes when no other way of making them is set: the one the
// configuration names, whatever tests watch.
CGstElementPtr MakeConfiguredAudioSink(EAudioRole role = EAudioRole::kMusic);

// Replaces how sinks are made, so that tests and benchmarks can watch what reaches the
// output. An empty function restores the default. Call on the user-interface thread.
void SetAudioSinkFactory(std::function<CGstElementPtr()> factory);

// Makes GStreamer usable; false when it cannot initialise. Cheap after the first call.
bool InitialiseGStreamer();
