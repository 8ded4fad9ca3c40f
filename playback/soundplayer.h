#pragma once

#include "playback/isoundplayer.h"

#include <memory>

// Plays the WAVE resources compiled into the executable (":/res/NAME.wav") through GStreamer,
// into the same audio sink as the songs.
class CSoundPlayer final : public ISoundPlayer
{
public:
    CSoundPlayer();
    ~CSoundPlayer() override;
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    void PlaySound(const std::string& name) override;
    void StopSound() override;

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_impl;
};
