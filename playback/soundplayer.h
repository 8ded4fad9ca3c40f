#pragma once

#include "playback/isoundplayer.h"

class CPlayerSupervisor;

// Plays the jukebox's interface sounds through its player program, which holds them (the
// window's process loads no GStreamer, so a sound server that does not answer can never hold
// the window): each request is one short message, sent without waiting. A sound therefore
// starts a few milliseconds after the request, the time the message takes to cross the socket.
// A sound asked for while the player is starting waits for it; one asked for while no player
// runs is not heard. Lives on the user-interface thread.
class CSoundPlayer final : public ISoundPlayer
{
public:
    explicit CSoundPlayer(CPlayerSupervisor& player) : m_player(player) {}
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    // Stops the sound playing, then plays the named one. Names match in any letter case. An
    // unknown name plays nothing; an empty name only stops.
    void PlaySound(const std::string& name) override;
    void StopSound() override;

private:
    CPlayerSupervisor& m_player;
};
