#pragma once

#include <string>

// What the playback engine tells the one who drives it (the jukebox controller).
class IPlaybackListener
{
public:
    // The player program cannot run (it dies before it is ready, again and again): no song can
    // play from now on.
    virtual void OnPlaybackBroken() = 0;

protected:
    ~IPlaybackListener() = default;
};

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
    // The one listener told what the engine reports (none: nobody is told).
    virtual void SetListener(IPlaybackListener* listener) = 0;
};
