#include "ui/jukebox/controller.h"

#include "library/songlist.h"
#include "library/songpaths.h"
#include "playback/iplaybackengine.h"
#include "playback/isoundplayer.h"

#include <limits>

CJukeboxController::CJukeboxController(CSongList& songs, IPlaybackEngine& engine,
                                       ISoundPlayer& sounds, IJukeboxView& view)
    : m_songs(songs), m_engine(engine), m_sounds(sounds), m_view(view)
{
}

void CJukeboxController::UpdateButtonStates()
{
    const int nSongs = m_songs.SongCount();
    if (!m_bPowerOn) {
        m_view.EnablePowerButton(nSongs > 0);
        m_view.EnablePlayNext(false);
    } else {
        // While on, the power button stays as it is: it must still turn the jukebox off.
        m_view.EnablePlayNext(nSongs >= 2);
    }
}

void CJukeboxController::OnTurnOnOff()
{
    if (!m_bPowerOn && m_songs.SongCount() > 0)
        TurnOn();
    else
        TurnOff();
}

void CJukeboxController::TurnOn()
{
    UpdateButtonStates();
    m_bPowerOn = true;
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
    m_bPowerOn = false;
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
    if (m_nCurrentSong >= m_songs.SongCount() || m_nCurrentSong < 0)
        m_nCurrentSong = 0;
    const CSongRef song = m_songs.FindSongByIndex(m_nCurrentSong);
    PlayFile(song.path, song.title);
}

void CJukeboxController::PlayFile(const std::string& path, const std::string& title)
{
    m_engine.PlaySongFile(path);
    m_view.SetWindowTitle(SongCaption(title));
    m_view.Pause(200);
}

void CJukeboxController::PlayDroppedFile(const std::string& path)
{
    // The "MP3" test and the caption use the upper-cased text; the engine gets the path as it
    // was dropped, so that it names the file on a case-sensitive file system.
    const std::string upper = UpperCaseAscii(path);
    if (ContainsMp3(upper))
        PlayFile(path, upper);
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
    if (m_nCurrentSong >= m_songs.SongCount())
        m_nCurrentSong = 0;
    PlayCurrentSong();
}

void CJukeboxController::OnPlayNext()
{
    m_engine.StopPlayback();
    m_view.Pause(30);
    if (m_nCurrentSong < std::numeric_limits<int>::max())
        ++m_nCurrentSong;
    StepToNextSong();
}

void CJukeboxController::AdvanceIfSongEnded()
{
    if (m_engine.IsSongPlaying() || !m_bPowerOn)
        return;
    if (m_nCurrentSong < std::numeric_limits<int>::max())
        ++m_nCurrentSong;
    StepToNextSong();
    UpdateButtonStates();
}

void CJukeboxController::PowerOnForDrop()
{
    UpdateButtonStates();
    m_bPowerOn = true;
    m_sounds.PlaySound("TurnOn");
    m_view.SetPowerCaption("TurnOff");
    UpdateButtonStates();
}

void CJukeboxController::ClearPowerFlag()
{
    m_bPowerOn = false;
    UpdateButtonStates();
    m_view.ShowDancerFrame();
}

void DecreaseCountdown(int& nCountdown)
{
    if (nCountdown != 0 && nCountdown != std::numeric_limits<int>::min())
        --nCountdown;
}
