#pragma once

#include "player/playersandbox.h"

#include <sys/types.h>

// The work of the player program, tavoro-player: it plays one song at a time through a GStreamer
// playbin into the audio sink, as the playback engine commands over the stream socket at fd
// (see playerprotocol.h), and reports there its start, each song's start and end, and errors.
// Runs GLib's main loop on the calling thread until the engine closes its end of the socket,
// then releases the song and returns the exit status of the program.
int RunPlayerSession(int fd);

// What the player's start achieved: its sandbox, and the picture folder the sandbox lets it
// write (its device and inode; both 0 when none).
struct CPlayerRuntime
{
    CSandboxOutcome sandbox;
    dev_t nPictureDevice = 0;
    ino_t nPictureInode = 0;
};

// What the player does before it reads its first command, on its only thread: it points
// GStreamer at its own registry (player/pluginregistry.h), initialises GStreamer (which checks
// that registry against the installed plug-ins and writes it), chooses the plug-ins a song may
// use (player/audioplugins.h) and enters its sandbox (player/playersandbox.h), with the picture
// folder made first. False, with nothing else done, when GStreamer does not initialise.
// RunPlayerSession begins with it.
bool StartPlayerRuntime(CPlayerRuntime& runtime);
