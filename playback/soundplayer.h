#pragma once

#include "playback/isoundplayer.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// Plays the WAVE resources compiled into the executable (":/res/NAME.wav") through GStreamer,
// into the same audio sink as the songs. Lives on the user-interface thread; a sound plays in
// the background and its pipeline is released when it ends.
class CSoundPlayer final : public ISoundPlayer
{
public:
    // Reads a sound's bytes given its resource path (":/res/CLICK.wav"); empty when it has none.
    using SoundLoader = std::function<QByteArray(const QString& resourcePath)>;

    CSoundPlayer();
    // Takes sounds from loader instead of the executable's resources.
    explicit CSoundPlayer(SoundLoader loader);
    ~CSoundPlayer() override;
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    // Stops the sound playing, then plays the named one. Names match in any letter case. An
    // unknown or unplayable name plays nothing; an empty name only stops.
    void PlaySound(const std::string& name) override;
    void StopSound() override;
    // True while a sound's pipeline is held (from PlaySound until the sound ends or stops).
    bool IsSoundPlaying() const;

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_impl;
};
