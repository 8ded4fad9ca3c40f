#pragma once

#include "playback/iplaybackengine.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <string>

class CSongList;
class ISoundPlayer;

// What the controller needs of the jukebox window.
class IJukeboxView
{
public:
    virtual ~IJukeboxView() = default;
    virtual void SetWindowTitle(const std::string& title) = 0;
    // Gives the power button a new caption, which also re-skins it ("TurnOn" / "TurnOff").
    virtual void SetPowerCaption(const std::string& caption) = 0;
    virtual void EnablePowerButton(bool bEnable) = 0;
    virtual void EnablePlayNext(bool bEnable) = 0;
    // Shows the chosen dancer's off picture and repaints it at once.
    virtual void ShowOffPicture() = 0;
    virtual void ShowDancerFrame() = 0;
    // Blocks the user-interface thread; the pauses around playback changes let the previous
    // sound and pipeline settle before the next starts.
    virtual void Pause(int milliseconds) = 0;
    // Tells the user that no song can play (the player program does not run): the playback
    // error dialog, after which the jukebox closes as its close box closes it.
    virtual void ShowPlaybackError() = 0;
};

// The song the jukebox names in its window's title.
struct CNowPlaying
{
    // False while the title names no song: before the first song and after Turn Off.
    bool bNamed = false;
    // The song's name as the title gives it, without the program's name (file system bytes).
    std::string title;
    // The file handed to the engine; empty when the entry had none.
    std::string path;
    // Counts the songs started: a song played again gets a new number.
    std::uint64_t nStart = 0;
    // The id of the song list's entry that plays; 0 for a dropped file, which has none.
    std::uint64_t nEntryId = 0;

    bool operator==(const CNowPlaying& other) const
    {
        return bNamed == other.bNamed && title == other.title && path == other.path &&
               nStart == other.nStart && nEntryId == other.nEntryId;
    }
    bool operator!=(const CNowPlaying& other) const { return !(*this == other); }
};

// The power and next-song state machine of the jukebox window, and the one owner of what
// plays: the power flag, the current song, the song the title names and what the engine says
// of it (whether it sounds, its file, tags and length), whether Turn On and Play Next can be
// pressed, and the songs' volume. The window, the play-list editor and the session-bus
// interfaces read it and ask it for what they want. Its signals say what changed, with the new
// value, once the change is made: a listener keeps no copy of its own to find out.
class CJukeboxController final : public QObject, private IPlaybackListener
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CJukeboxController)

public:
    // Listens to the engine for as long as it lives.
    CJukeboxController(CSongList& songs, IPlaybackEngine& engine, ISoundPlayer& sounds,
                       IJukeboxView& view);
    ~CJukeboxController() override;

    // True while the jukebox is on.
    bool IsOn() const { return m_bPowerOn; }
    // Index (place in the play order) of the current song; between its increment and the wrap
    // it may stand one past the last index, and a delete may leave it at -1.
    int CurrentSong() const { return m_nCurrentSong; }
    void SetCurrentSong(int nIndex) { m_nCurrentSong = nIndex; }
    const CNowPlaying& NowPlaying() const { return m_nowPlaying; }
    // What the engine last said of the song the controller last started: it goes on after the
    // power-off command (which only clears the flag) until it ends, and is stopped by Turn Off.
    const CSongReport& SongReport() const { return m_songReport; }
    // Whether that song sounds (or its output holds it).
    bool SongSounds() const { return m_songReport.Sounds(); }
    // False from a song's start until the engine has said whether it sounds (the player has
    // read its tags by then), or kSettleBound has passed: until then what is told of the new
    // song would change at once, so it is not told yet (SongAnnounced).
    bool IsSongSettled() const { return m_bSettled; }
    static constexpr std::chrono::milliseconds kSettleBound{1000};
    // Whether the last SongAnnounced named a song: from a song's announcement until the title
    // names none.
    bool IsSongAnnounced() const { return m_bSongAnnounced; }
    // A song's length is told again only when it changes by this much: the length the player
    // estimates of a song without one in its file drifts as the song plays.
    static constexpr std::int64_t kLengthChangeUs = 1000000;
    // Where the song that sounds stands, in microseconds from its start; 0 when none sounds.
    std::int64_t PositionUs() const;
    // The songs' volume, linear from 0 to 1: full until told otherwise.
    double Volume() const { return m_dVolume; }
    // Clamps the volume to 0..1 and gives it to the engine; a value that is no number (NaN, an
    // infinity) changes nothing, and returns false.
    bool SetVolume(double dVolume);
    // Whether the power button and Play Next are enabled. Both are enabled until the first
    // UpdateButtonStates, as the window's buttons are.
    bool CanTurnOnOff() const { return m_bCanTurnOnOff; }
    bool CanPlayNext() const { return m_bCanPlayNext; }

    // The buttons' handlers: they run only while their button is enabled.
    void OnTurnOnOff();
    void OnPlayNext();
    // A press of Turn On or Play Next by another way than the button (the desktop's media
    // controls): does what the click does, and nothing while the button is disabled.
    void PressTurnOnOff();
    void PressPlayNext();
    // The media controls' play and pause (the keyboard's keys and the desktop's controls say
    // them the same way). The jukebox has no pause: play turns it on when it is off, pause turns
    // it off when it is on, and stop is the same as pause; play-pause is pause while on and play
    // while off; next is PressPlayNext. Play does nothing while the power button is disabled.
    // Pause turns the jukebox off even then: a song dropped on an empty jukebox switches it on
    // with the button left disabled, and that song must still be stoppable.
    void PressPlay();
    void PressPause();
    void PressPlayPause();
    // The auto-advance step of the 100 ms tick: moves on when nothing plays while on.
    void AdvanceIfSongEnded();
    void PlayCurrentSong();
    // The editor's double-click: while on, the song at place nIndex of the play order becomes
    // the current one and plays; while off nothing happens.
    void PlaySongAt(int nIndex);
    // Removes the entry with this id from the song list (every later place moves down by one)
    // while the current song keeps naming the same song; see CurrentSongAfterRemoval. The song
    // that plays goes on. False when no entry has the id.
    bool RemoveSong(std::uint64_t id);
    void UpdateButtonStates();
    // Switches the jukebox on without starting the list, as a file dropped while off does.
    void PowerOnForDrop();
    // One file dropped on the jukebox (its path as dropped; empty for an item that is not a
    // local file): switches the jukebox on when it is off, without starting the list, then
    // plays the file when its upper-cased path contains "MP3". The title is made from the
    // upper-cased path.
    void PlayDroppedFile(const std::string& path);
    // The power-off command sent by other programs: only the flag is cleared; the song goes
    // on and the caption and title stay.
    void ClearPowerFlag();

signals:
    // The power flag.
    void PowerChanged(bool bOn);
    // Whether the power button (Turn On, Turn Off) and Play Next can be pressed.
    void CanTurnOnOffChanged(bool bCan);
    void CanPlayNextChanged(bool bCan);
    // The songs' volume, clamped.
    void VolumeChanged(double dVolume);
    // The song the title names: a song started (a song played again is a new one), or none
    // named any more.
    void SongNamed(const CNowPlaying& song);
    // Whether the song the controller started sounds, its output holds it, or neither.
    void SoundChanged(CSongReport::ESound eSound);
    // What is told of the song the title names, with what the engine reports of it: once the
    // new song has settled (IsSongSettled), then whenever its tags or its file change, or its
    // length becomes known or changes by kLengthChangeUs or more; and, once a song was told,
    // that the title names none any more.
    void SongAnnounced(const CNowPlaying& song, const CSongReport& report);

private:
    // IPlaybackListener: on the next turn of the event loop (the engine may be in the middle of
    // a call), switches the jukebox off and shows the playback error, once.
    void OnPlaybackBroken() override;
    // IPlaybackListener: the report of the song handed over by PlayFile is kept; the engine
    // makes it before PlaySongFile returns.
    void OnSongReport(const CSongReport& report) override;
    // The new song has settled: it is told.
    void Settle();
    void AnnounceSong();

    void TurnOn();
    void TurnOff();
    void StepToNextSong();
    void SetPower(bool bOn);
    // Starts path (the file of the entry nEntryId, or of none) and names title in the window,
    // then lets the new song settle.
    void PlayFile(const std::string& path, const std::string& title, std::uint64_t nEntryId);

    CSongList& m_songs;
    IPlaybackEngine& m_engine;
    ISoundPlayer& m_sounds;
    IJukeboxView& m_view;
    bool m_bPowerOn = false;
    int m_nCurrentSong = 0;
    bool m_bCanTurnOnOff = true;
    bool m_bCanPlayNext = true;
    std::uint64_t m_nSongsStarted = 0;
    CNowPlaying m_nowPlaying;
    CSongReport m_songReport;
    // PlayFile is handing a song over: its reports are kept, and announced with the song's name
    // once the engine has returned; the first of them names the new song.
    bool m_bHandingOver = false;
    bool m_bHandOverHeard = false;
    bool m_bSettled = true;
    QTimer m_settle;
    bool m_bSongAnnounced = false;
    // The length last told of the song, in microseconds.
    std::int64_t m_nAnnouncedLengthUs = -1;
    double m_dVolume = 1.0;
    bool m_bToldBroken = false;
};

// The current song after the entry that held index nRemovedIndex was deleted and every higher
// index moved down by one: the same song stays current, and while the jukebox is on, deleting
// the song that plays lets the next step go to the song that followed it (the number becomes
// -1 when that was the first song). While off, the song that followed takes the current place,
// so Turn On plays it.
int CurrentSongAfterRemoval(int nCurrentSong, int nRemovedIndex, bool bPowerOn);

// Counts a countdown down by one while it is not 0; a negative one keeps falling but stops at
// the smallest integer instead of overflowing.
void DecreaseCountdown(int& nCountdown);
