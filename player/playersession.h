#pragma once

// The work of the player program, tavoro-player: it plays one song at a time through a GStreamer
// playbin into the audio sink, as the playback engine commands over the stream socket at fd
// (see playerprotocol.h), and reports there its start, each song's start and end, and errors.
// Runs GLib's main loop on the calling thread until the engine closes its end of the socket,
// then releases the song and returns the exit status of the program.
int RunPlayerSession(int fd);
