#pragma once

#include <string>

// Plays the jukebox's interface sounds (the WAVE resources: "Click", "TurnOn", ...).
// Sounds are asynchronous, a new one cuts off the one playing, and an unknown name is silent.
class ISoundPlayer
{
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlaySound(const std::string& name) = 0;
    // Stops whatever interface sound is playing.
    virtual void StopSound() = 0;
};
