// Quiet stand-in until the GStreamer engine lands: nothing plays and nothing ends.
#include "playback/engine.h"

bool g_bSongPlaying = false;

bool SetGraphNotifyWindow(QObject*)
{
    return true;
}

void PlaySongFile(const std::string&)
{
    g_bSongPlaying = true;
}

void StopPlayback() {}

bool IsSongPlaying()
{
    return g_bSongPlaying;
}

long OnGraphNotify(int, std::uintptr_t, std::uintptr_t)
{
    return 0;
}
