#pragma once

#include <string>

class CSongList;
class IPlaybackEngine;
class ISoundPlayer;

// The window's title while no song is named in it.
inline constexpr char kJukeboxTitle[] = "The Tavoro Jukebox";

// The jukebox is on (1) or off (0).
extern int g_bPowerOn;
// Index (place in the play order) of the current song; between its increment and the wrap it
// may stand one past the last index.
extern int g_nCurrentSong;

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

// The power and next-song state machine of the jukebox window.
class CJukeboxController final
{
public:
    CJukeboxController(CSongList& songs, IPlaybackEngine& engine, ISoundPlayer& sounds,
                       IJukeboxView& view);
    CJukeboxController(const CJukeboxController&) = delete;
    CJukeboxController& operator=(const CJukeboxController&) = delete;

    void OnTurnOnOff();
    void OnPlayNext();
    // The auto-advance step of the 100 ms tick: moves on when nothing plays while on.
    void AdvanceIfSongEnded();
    void PlayCurrentSong();
    void UpdateButtonStates();
    // A single file dropped while off switches the jukebox on without starting the list.
    void PowerOnForDrop();
    // The power-off command sent by other programs: only the flag is cleared; the song goes
    // on and the caption and title stay.
    void ClearPowerFlag();

private:
    void TurnOn();
    void TurnOff();
    void StepToNextSong();

    CSongList& m_songs;
    IPlaybackEngine& m_engine;
    ISoundPlayer& m_sounds;
    IJukeboxView& m_view;
};

// Counts a countdown down by one while it is not 0; a negative one keeps falling but stops at
// the smallest integer instead of overflowing.
void DecreaseCountdown(int& nCountdown);
