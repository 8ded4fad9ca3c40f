#include "controller/controller.h"

#include "app/songvolume.h"
#include "library/songlist.h"
#include "library/songpaths.h"
#include "playback/isoundplayer.h"
#include "support/productname.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

CJukeboxController::CJukeboxController(CSongList& songs, IPlaybackEngine& engine,
                                       ISoundPlayer& sounds, IJukeboxView& view)
    : m_songs(songs), m_engine(engine), m_sounds(sounds), m_view(view)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(static_cast<int>(kSettleBound.count()));
    connect(&m_settle, &QTimer::timeout, this, &CJukeboxController::Settle);
    m_engine.SetListener(this);
}

namespace {

// Whether a length told as nAnnouncedUs is worth telling again as nLengthUs.
bool LengthChanged(std::int64_t nAnnouncedUs, std::int64_t nLengthUs)
{
    if (nLengthUs <= 0)
        return false;
    return nAnnouncedUs <= 0 ||
           std::llabs(nLengthUs - nAnnouncedUs) >= CJukeboxController::kLengthChangeUs;
}

} // namespace

void CJukeboxController::OnSongReport(const CSongReport& report)
{
    // The first report while a song is handed over names the new song.
    if (m_bHandingOver && !std::exchange(m_bHandOverHeard, true))
        m_songReport.nSerial = report.nSerial;
    // A report of another song than the one handed over last is stale.
    if (report.nSerial != m_songReport.nSerial || report == m_songReport)
        return;
    const CSongReport before = std::exchange(m_songReport, report);
    const bool bSettledNow = report.eState != CSongReport::EState::kStarting && !m_bSettled;
    if (bSettledNow) {
        m_settle.stop();
        m_bSettled = true;
    }
    // While the song is handed over, PlayFile tells of it with the title it names.
    if (m_bHandingOver)
        return;
    if (report.Sound() != before.Sound())
        emit SoundChanged(report.Sound());
    if (!m_nowPlaying.bNamed || !m_bSettled)
        return;
    if (bSettledNow || report.tags != before.tags || report.path != before.path ||
        LengthChanged(m_nAnnouncedLengthUs, report.nLengthUs))
        AnnounceSong();
}

void CJukeboxController::Settle()
{
    if (std::exchange(m_bSettled, true))
        return;
    if (m_nowPlaying.bNamed)
        AnnounceSong();
}

void CJukeboxController::AnnounceSong()
{
    m_bSongAnnounced = true;
    m_nAnnouncedLengthUs = m_songReport.nLengthUs;
    emit SongAnnounced(m_nowPlaying, m_songReport);
}

std::int64_t CJukeboxController::PositionUs() const
{
    return SongSounds() ? std::max<std::int64_t>(m_engine.PositionUs(), 0) : 0;
}

bool CJukeboxController::SetVolume(double dVolume)
{
    if (!std::isfinite(dVolume))
        return false;
    const double volume = ClampSongVolume(dVolume);
    if (volume != m_dVolume) {
        m_dVolume = volume;
        m_engine.SetVolume(volume);
        emit VolumeChanged(volume);
    }
    return true;
}

CJukeboxController::~CJukeboxController()
{
    m_engine.SetListener(nullptr);
}

void CJukeboxController::OnPlaybackBroken()
{
    if (std::exchange(m_bToldBroken, true))
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_bPowerOn)
            TurnOff();
        m_view.ShowPlaybackError();
    });
}

void CJukeboxController::UpdateButtonStates()
{
    const int nSongs = m_songs.SongCount();
    const bool bCanTurnOnOff = m_bPowerOn ? m_bCanTurnOnOff : nSongs > 0;
    const bool bCanPlayNext = m_bPowerOn && nSongs >= 2;
    // While on, the power button stays as it is: it must still turn the jukebox off.
    if (!m_bPowerOn)
        m_view.EnablePowerButton(bCanTurnOnOff);
    m_view.EnablePlayNext(bCanPlayNext);
    if (bCanTurnOnOff != std::exchange(m_bCanTurnOnOff, bCanTurnOnOff))
        emit CanTurnOnOffChanged(bCanTurnOnOff);
    if (bCanPlayNext != std::exchange(m_bCanPlayNext, bCanPlayNext))
        emit CanPlayNextChanged(bCanPlayNext);
}

void CJukeboxController::SetPower(bool bOn)
{
    if (bOn == m_bPowerOn)
        return;
    m_bPowerOn = bOn;
    emit PowerChanged(bOn);
}

void CJukeboxController::OnTurnOnOff()
{
    if (!m_bPowerOn && m_songs.SongCount() > 0)
        TurnOn();
    else
        TurnOff();
}

void CJukeboxController::PressTurnOnOff()
{
    if (m_bCanTurnOnOff)
        OnTurnOnOff();
}

void CJukeboxController::PressPlayNext()
{
    if (m_bCanPlayNext)
        OnPlayNext();
}

void CJukeboxController::PressPlay()
{
    if (!m_bPowerOn)
        PressTurnOnOff();
}

void CJukeboxController::PressPause()
{
    if (m_bPowerOn)
        TurnOff();
}

void CJukeboxController::PressPlayPause()
{
    if (m_bPowerOn)
        PressPause();
    else
        PressPlay();
}

void CJukeboxController::TurnOn()
{
    UpdateButtonStates();
    SetPower(true);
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
    // Both change before either is told, so a listener sees them together.
    const bool bWasOn = std::exchange(m_bPowerOn, false);
    m_view.SetWindowTitle(kJukeboxTitle);
    const bool bWasNamed = std::exchange(m_nowPlaying, CNowPlaying()).bNamed;
    if (bWasOn)
        emit PowerChanged(false);
    if (bWasNamed)
        emit SongNamed(m_nowPlaying);
    if (std::exchange(m_bSongAnnounced, false))
        emit SongAnnounced(m_nowPlaying, m_songReport);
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
    PlayFile(song.path, song.title, song.id);
}

void CJukeboxController::PlaySongAt(int nIndex)
{
    if (!m_bPowerOn)
        return;
    m_nCurrentSong = nIndex;
    PlayCurrentSong();
}

void CJukeboxController::PlayFile(const std::string& path, const std::string& title,
                                  std::uint64_t nEntryId)
{
    // The engine reports the song it hands over before it returns; what is told of it waits for
    // the engine to say whether it sounds, at most kSettleBound.
    const CSongReport::ESound soundBefore = m_songReport.Sound();
    m_bHandingOver = true;
    m_bHandOverHeard = false;
    m_bSettled = false;
    m_settle.start();
    m_engine.PlaySongFile(path);
    m_bHandingOver = false;
    if (m_nSongsStarted < std::numeric_limits<std::uint64_t>::max())
        ++m_nSongsStarted;
    m_nowPlaying.bNamed = true;
    m_nowPlaying.title = CaptionName(title);
    m_nowPlaying.path = path;
    m_nowPlaying.nStart = m_nSongsStarted;
    m_nowPlaying.nEntryId = nEntryId;
    m_view.SetWindowTitle(SongCaption(title));
    emit SongNamed(m_nowPlaying);
    if (m_songReport.Sound() != soundBefore)
        emit SoundChanged(m_songReport.Sound());
    if (m_bSettled)
        AnnounceSong();
    m_view.Pause(200);
}

void CJukeboxController::PlayDroppedFile(const std::string& path)
{
    if (!m_bPowerOn)
        PowerOnForDrop();
    // The "MP3" test and the caption use the upper-cased text; the engine gets the path as it
    // was dropped, so that it names the file on a case-sensitive file system.
    const std::string upper = UpperCaseAscii(path);
    if (!path.empty() && ContainsMp3(upper))
        PlayFile(path, upper, 0);
}

bool CJukeboxController::RemoveSong(std::uint64_t id)
{
    const auto& entries = m_songs.Entries();
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [id](const CSongEntry& e) { return e.id == id; });
    if (entry == entries.end())
        return false;
    const int nRemovedIndex = entry->index;
    if (!m_songs.RemoveSongById(id))
        return false;
    // The song that plays goes on; only the number that names it follows the renumbering.
    m_nCurrentSong = CurrentSongAfterRemoval(m_nCurrentSong, nRemovedIndex, m_bPowerOn);
    return true;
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
    SetPower(true);
    m_sounds.PlaySound("TurnOn");
    m_view.SetPowerCaption("TurnOff");
    UpdateButtonStates();
}

void CJukeboxController::ClearPowerFlag()
{
    SetPower(false);
    UpdateButtonStates();
    m_view.ShowDancerFrame();
}

int CurrentSongAfterRemoval(int nCurrentSong, int nRemovedIndex, bool bPowerOn)
{
    if (nRemovedIndex < nCurrentSong)
        return nCurrentSong - 1;
    // The song that plays was deleted: step back one so that the next advance goes to the song
    // that has moved into its place. For the first song that is -1, which the next advance
    // turns into 0 and PlayCurrentSong reads as 0.
    if (nRemovedIndex == nCurrentSong && bPowerOn)
        return nCurrentSong - 1;
    return nCurrentSong;
}

void DecreaseCountdown(int& nCountdown)
{
    if (nCountdown != 0 && nCountdown != std::numeric_limits<int>::min())
        --nCountdown;
}
