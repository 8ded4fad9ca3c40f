#pragma once

#include "playback/iplaybackengine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The message number of a pipeline's notice, as the graph notification handler takes it.
constexpr int WM_GRAPHNOTIFY = 1037;

// Plays one song at a time through a GStreamer playbin into the audio sink. It owns the
// current pipeline, the pipelines' serial numbers and the playing flag, and receives its
// pipelines' notices on the user-interface thread through a receiver of its own, so nothing
// outside has to relay them. Lives on the user-interface thread.
class CPlaybackEngine final : public IPlaybackEngine
{
public:
    // Blocks the user-interface thread for the given milliseconds.
    using PauseFunction = std::function<void(int milliseconds)>;

    CPlaybackEngine();
    // Takes its two pauses between songs through pause, so that a test can see them.
    explicit CPlaybackEngine(PauseFunction pause);
    // Stops and releases the current pipeline; none of its notices arrives afterwards.
    ~CPlaybackEngine() override;
    CPlaybackEngine(const CPlaybackEngine&) = delete;
    CPlaybackEngine& operator=(const CPlaybackEngine&) = delete;

    // Ends any current song (with the two 30 ms pauses) and starts the file at path.
    void PlaySongFile(const std::string& path) override;
    // Stops and releases the current pipeline; the playing flag keeps its value.
    void StopPlayback() override;
    // Set when the current pipeline started; cleared only by an end or abort notice.
    bool IsSongPlaying() const override;

    // The graph notification handler, which the engine's receiver calls for every notice:
    // drains the posting pipeline's bus without waiting. lParam is the serial of the pipeline
    // that posted the notice; a message other than WM_GRAPHNOTIFY, a non-zero wParam, a zero
    // or stale serial is ignored.
    void OnGraphNotify(int message, std::uintptr_t wParam, std::uintptr_t lParam);

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_impl;
};
