#pragma once

#include "app/productname.h"

#include <string>

class CSongList;
class IPlaybackEngine;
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
};

// The power and next-song state machine of the jukebox window. It owns the power flag and the
// current song; the window and the play-list editor read and change them through it.
class CJukeboxController final
{
public:
    CJukeboxController(CSongList& songs, IPlaybackEngine& engine, ISoundPlayer& sounds,
                       IJukeboxView& view);
    CJukeboxController(const CJukeboxController&) = delete;
    CJukeboxController& operator=(const CJukeboxController&) = delete;

    // True while the jukebox is on.
    bool IsOn() const { return m_bPowerOn; }
    // Index (place in the play order) of the current song; between its increment and the wrap
    // it may stand one past the last index, and a delete may leave it at -1.
    int CurrentSong() const { return m_nCurrentSong; }
    void SetCurrentSong(int nIndex) { m_nCurrentSong = nIndex; }

    void OnTurnOnOff();
    void OnPlayNext();
    // The auto-advance step of the 100 ms tick: moves on when nothing plays while on.
    void AdvanceIfSongEnded();
    void PlayCurrentSong();
    void UpdateButtonStates();
    // A single file dropped while off switches the jukebox on without starting the list.
    void PowerOnForDrop();
    // Plays a dropped file (its path as dropped) when its upper-cased path contains "MP3";
    // the caption is made from the upper-cased path.
    void PlayDroppedFile(const std::string& path);
    // The power-off command sent by other programs: only the flag is cleared; the song goes
    // on and the caption and title stay.
    void ClearPowerFlag();

private:
    void TurnOn();
    void TurnOff();
    void StepToNextSong();
    // Starts path and names title in the window, then lets the new song settle.
    void PlayFile(const std::string& path, const std::string& title);

    CSongList& m_songs;
    IPlaybackEngine& m_engine;
    ISoundPlayer& m_sounds;
    IJukeboxView& m_view;
    bool m_bPowerOn = false;
    int m_nCurrentSong = 0;
};

// Counts a countdown down by one while it is not 0; a negative one keeps falling but stops at
// the smallest integer instead of overflowing.
void DecreaseCountdown(int& nCountdown);
