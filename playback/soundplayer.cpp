// Quiet stand-in until the GStreamer sound player lands.
#include "playback/soundplayer.h"

struct CSoundPlayer::CImpl
{
};

CSoundPlayer::CSoundPlayer() = default;
CSoundPlayer::~CSoundPlayer() = default;
void CSoundPlayer::PlaySound(const std::string&) {}
void CSoundPlayer::StopSound() {}
