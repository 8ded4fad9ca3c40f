#include "playback/soundplayer.h"

#include "playback/playersupervisor.h"

void CSoundPlayer::PlaySound(const std::string& name)
{
    if (!m_player.IsRunning())
        return;
    // A player whose socket takes no more does not read: it is as good as gone.
    if (!m_player.Send({EPlayerMessage::kSound, 0, name}))
        m_player.Kill("the player did not take a sound");
}

void CSoundPlayer::StopSound()
{
    PlaySound({});
}
