#pragma once

#include <string>

// The operations of the playback engine that the jukebox controller calls.
// Keeps the controller free of GStreamer so that its tests can run with a fake.
class IPlaybackEngine
{
public:
    virtual ~IPlaybackEngine() = default;
    // Ends any current song and starts the file at path.
    virtual void PlaySongFile(const std::string& path) = 0;
    // Stops and releases the current song; the playing flag keeps its value.
    virtual void StopPlayback() = 0;
    // True from a successful start until the song's end (or abort) notice arrives.
    virtual bool IsSongPlaying() const = 0;
};
