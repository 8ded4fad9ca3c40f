#pragma once

#include "protocol/songtags.h"

#include <cstdint>
#include <string>

// What the engine says of the song it last handed to the player: the one report of what sounds,
// which its listener folds into what it shows.
struct CSongReport
{
    enum class EState
    {
        kNone,     // no song handed over yet
        kStarting, // handed over, not sounding yet
        kSounding, // it plays: its sound reaches the output
        kHeld,     // it stands still because the output takes no sound (a corked or suspended
                   // stream, a sound server that does not answer); it goes on when the output does
        kEnded,    // it played to its end, broke off, or could not start
        kStopped,  // it was stopped
    };

    EState eState = EState::kNone;
    // Numbers the songs handed over (0: none yet): a song played again is a new one.
    std::uint64_t nSerial = 0;
    // The file as the player was given it: absolute, the file system's bytes.
    std::string path;
    // What the file says of itself, as the player read it (empty until it has).
    CSongTags tags;
    // Microseconds; -1 until the player knows it.
    std::int64_t nLengthUs = -1;

    // What of the song reaches the output, as a media player's controls show it.
    enum class ESound
    {
        kSilent,   // nothing: not sounding yet, ended or stopped
        kSounding, // the song
        kHeld,     // nothing, because the output holds the song
    };

    ESound Sound() const
    {
        return eState == EState::kSounding ? ESound::kSounding
               : eState == EState::kHeld   ? ESound::kHeld
                                           : ESound::kSilent;
    }
    bool Sounds() const { return Sound() != ESound::kSilent; }
    bool operator==(const CSongReport& other) const
    {
        return eState == other.eState && nSerial == other.nSerial && path == other.path &&
               tags == other.tags && nLengthUs == other.nLengthUs;
    }
    bool operator!=(const CSongReport& other) const { return !(*this == other); }
};

// What the playback engine tells the one who drives it (the jukebox controller).
class IPlaybackListener
{
public:
    // The song's report changed: a song was handed over, started to sound, was held or let go
    // by the output, ended or was stopped, or the player read its tags or its length.
    virtual void OnSongReport(const CSongReport& report) = 0;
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
    // Where the song that sounds stands, in microseconds from its start, as the player last said
    // (it is asked every second); -1 when no song sounds or the player has not said. Never waits.
    virtual std::int64_t PositionUs() const = 0;
    // The songs' volume, linear from 0 (silent) to 1 (full), as its owner has made it: the song
    // that sounds takes it at once, and every later song.
    virtual void SetVolume(double dVolume) = 0;
};
