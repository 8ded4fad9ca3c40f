#include "ui/jukebox/controller.h"

#include "library/songlist.h"
#include "library/songpaths.h"
#include "playback/iplaybackengine.h"
#include "playback/isoundplayer.h"

#include <limits>

int g_bPowerOn = 0;
int g_nCurrentSong = 0;

CJukeboxController::CJukeboxController(CSongList& songs, IPlaybackEngine& engine,
                                       ISoundPlayer& sounds, IJukeboxView& view)
    : m_songs(songs), m_engine(engine), m_sounds(sounds), m_view(view)
{
}

void CJukeboxController::UpdateButtonStates()
{
    const int nSongs = m_songs.SongCount();
    if (g_bPowerOn == 0) {
        m_view.EnablePowerButton(nSongs > 0);
        m_view.EnablePlayNext(false);
    } else {
        // While on, the power button stays as it is: it must still turn the jukebox off.
        m_view.EnablePlayNext(nSongs >= 2);
    }
}

void CJukeboxController::OnTurnOnOff()
{
    if (g_bPowerOn == 0 && m_songs.SongCount() > 0)
        TurnOn();
    else
        TurnOff();
}

void CJukeboxController::TurnOn()
{
    UpdateButtonStates();
    g_bPowerOn = 1;
    m_sounds.PlaySound("TurnOn");
    m_view.SetPowerCaption("TurnOff");
    PlayCurrentSong();
    UpdateButtonStates();
    m_view.Pause(200);
    m_view.ShowDancerFrame();
    UpdateButtonStates();
}

void CJukeboxController::TurnOff()
{
    g_bPowerOn = 0;
    m_view.SetWindowTitle(kJukeboxTitle);
    UpdateButtonStates();
    m_view.ShowOffPicture();
    m_sounds.PlaySound("TurnOff");
    m_view.SetPowerCaption("TurnOn");
    UpdateButtonStates();
    m_engine.StopPlayback();
    m_view.Pause(30);
    m_view.ShowDancerFrame();
    UpdateButtonStates();
}

void CJukeboxController::PlayCurrentSong()
{
    if (g_nCurrentSong >= m_songs.SongCount() || g_nCurrentSong < 0)
        g_nCurrentSong = 0;
    const CSongRef song = m_songs.FindSongByIndex(g_nCurrentSong);
    m_engine.PlaySongFile(song.path);
    m_view.SetWindowTitle(SongCaption(song.title));
    m_view.Pause(200);
}

// The part that Play Next and the timer's auto-advance share once the index has moved on.
void CJukeboxController::StepToNextSong()
{
    if (m_songs.SongCount() == 0) {
        // Nothing left to play: the power command switches the jukebox off.
        OnTurnOnOff();
        return;
    }
    m_sounds.PlaySound("CHANGESTATION");
    if (g_nCurrentSong >= m_songs.SongCount())
        g_nCurrentSong = 0;
    PlayCurrentSong();
}

void CJukeboxController::OnPlayNext()
{
    m_engine.StopPlayback();
    m_view.Pause(30);
    if (g_nCurrentSong < std::numeric_limits<int>::max())
        ++g_nCurrentSong;
    StepToNextSong();
}

void CJukeboxController::AdvanceIfSongEnded()
{
    if (m_engine.IsSongPlaying() || g_bPowerOn != 1)
        return;
    if (g_nCurrentSong < std::numeric_limits<int>::max())
        ++g_nCurrentSong;
    StepToNextSong();
    UpdateButtonStates();
}

void CJukeboxController::PowerOnForDrop()
{
    UpdateButtonStates();
    g_bPowerOn = 1;
    m_sounds.PlaySound("TurnOn");
    m_view.SetPowerCaption("TurnOff");
    UpdateButtonStates();
}

void CJukeboxController::ClearPowerFlag()
{
    g_bPowerOn = 0;
    UpdateButtonStates();
    m_view.ShowDancerFrame();
}

void DecreaseCountdown(int& nCountdown)
{
    if (nCountdown != 0 && nCountdown != std::numeric_limits<int>::min())
        --nCountdown;
}
