#pragma once

#include "playback/iplaybackengine.h"

#include <cstdint>
#include <string>

// The engine as the jukebox window sees it, remembering the file of the last song started and
// counting the starts, so that the desktop's media controls can name the song that plays and
// tell a song played again from the one before it.
class CTrackedEngine final : public IPlaybackEngine
{
public:
    explicit CTrackedEngine(IPlaybackEngine& engine) : m_engine(engine) {}
    CTrackedEngine(const CTrackedEngine&) = delete;
    CTrackedEngine& operator=(const CTrackedEngine&) = delete;

    void PlaySongFile(const std::string& path) override
    {
        m_lastPath = path;
        ++m_nStarts;
        m_engine.PlaySongFile(path);
    }
    void StopPlayback() override { m_engine.StopPlayback(); }
    bool IsSongPlaying() const override { return m_engine.IsSongPlaying(); }

    const std::string& LastPath() const { return m_lastPath; }
    std::uint64_t Starts() const { return m_nStarts; }

private:
    IPlaybackEngine& m_engine;
    std::string m_lastPath;
    std::uint64_t m_nStarts = 0;
};
