#pragma once

#include "playback/iplaybackengine.h"
#include "protocol/songtags.h"

class CPlayerSupervisor;

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The message number of a pipeline's notice, as the graph notification handler takes it.
constexpr int WM_GRAPHNOTIFY = 1037;

// Plays one song at a time through the player program (tavoro-player, beside this program): a
// process of its own that holds the GStreamer playbin, so that a file that crashes or blocks the
// decoder never takes the window with it. The player is the jukebox's one player, started and
// held to its bounds by its supervisor (CPlayerSupervisor), which the interface sounds use too.
// The engine numbers the songs it hands over (the serial travels with the command and comes back
// with the song's notices) and owns the playing flag. The player's notices reach the
// user-interface thread through a receiver of the engine's own, so nothing outside has to relay
// them. A player that crashes, or does not answer within its bounds (see engine.cpp and
// playersupervisor.h), is killed and restarted, and its song ends with an abort notice. Lives on
// the user-interface thread, which never opens, examines or waits on a song file: the player
// does that.
class CPlaybackEngine final : public IPlaybackEngine
{
public:
    // Blocks the user-interface thread for the given milliseconds.
    using PauseFunction = std::function<void(int milliseconds)>;

    // Plays through player, without waiting for it.
    explicit CPlaybackEngine(CPlayerSupervisor& player);
    // Takes its two pauses between songs through pause, so that a test can see them.
    CPlaybackEngine(CPlayerSupervisor& player, PauseFunction pause);
    // Stops and releases the current song; none of the song's notices arrives afterwards.
    ~CPlaybackEngine() override;
    CPlaybackEngine(const CPlaybackEngine&) = delete;
    CPlaybackEngine& operator=(const CPlaybackEngine&) = delete;

    // Ends any current song (with the two 30 ms pauses) and hands the file at path to the
    // player, which refuses what is not a regular file (a FIFO, a device, a folder): that song
    // ends at once as an abort. A song on the mount of an earlier player that is still stuck
    // there ends so too, without a player. Waits at most 40 ms for the player to
    // answer the start, whatever state the player is in.
    void PlaySongFile(const std::string& path) override;
    // Stops and releases the current song; the playing flag keeps its value. A player that does
    // not confirm the stop within kStopBound is killed; one that has not started yet is not
    // waited for.
    void StopPlayback() override;
    // Set when a song is handed to the player, before the player has answered its start: the
    // song counts as started while the player works on it. A start the player answers as failed
    // gives the flag back the value it had before; a song for which no pipeline could be made,
    // or that no player could take, clears it at once. Otherwise only the song's end or abort
    // notice clears it.
    bool IsSongPlaying() const override;
    // Told the song's report whenever it changes, and when the player program turns out not to
    // run at all.
    void SetListener(IPlaybackListener* listener) override;
    // Where the song that sounds (or is held) stands; -1 otherwise.
    std::int64_t PositionUs() const override;

    // The songs' volume, linear from 0 (silent) to 1 (full, the start), as its owner made it:
    // sent to the player at once for the song that sounds, and again before every song, so that
    // a player started anew (after a crash, or replaced after many songs) plays at it too. The
    // interface sounds keep full volume.
    void SetVolume(double dVolume) override;

    // The graph notification handler, which the engine's receiver calls for every notice:
    // drains the notices the player has sent for the current song, without waiting. lParam is
    // the serial of the song that posted the notice; a message other than WM_GRAPHNOTIFY, a
    // non-zero wParam, a zero or stale serial is ignored.
    void OnGraphNotify(int message, std::uintptr_t wParam, std::uintptr_t lParam);

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_impl;
};
