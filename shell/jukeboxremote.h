#pragma once

#include "playback/songtags.h"
#include "ui/jukebox/controller.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>

class CJukeboxDlg;

// Where the song that sounds stands, in microseconds: 0 and unknown length (-1) when no song
// sounds.
struct CSongClock
{
    std::int64_t nPositionUs = 0;
    std::int64_t nLengthUs = -1;
    // The engine's playing flag: set from a song's start to its end (Turn Off keeps it).
    bool bSongPlaying = false;
};

// What other programs may see and do of the jukebox window: the small surface behind the
// session-bus interfaces. What plays and what may be pressed are read from the jukebox's
// controller, and presses go to it; system commands and closing go to the window's own
// handlers, the way a posted message would.
class CJukeboxRemote final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CJukeboxRemote)

public:
    explicit CJukeboxRemote(CJukeboxDlg& jukebox);

    bool IsOn() const { return m_controller.IsOn(); }
    bool CanTurnOnOff() const { return m_controller.CanTurnOnOff(); }
    bool CanPlayNext() const { return m_controller.CanPlayNext(); }
    const CNowPlaying& NowPlaying() const { return m_controller.NowPlaying(); }
    // True while a song sounds: while on, and after the power-off command (48), which only
    // clears the power flag, until that song ends.
    bool SongSounds() const;
    // Where the song that sounds stands, as the engine last heard from the player (never waits
    // for it); 0 and no length when none sounds.
    CSongClock SongClock() const;
    void SetClockSource(std::function<CSongClock()> clock) { m_fnClock = std::move(clock); }
    // What the song the title names says of itself (its tags and picture), as the engine last
    // heard from the player; empty while no song is named.
    CSongTags SongTags() const;
    void SetTagSource(std::function<CSongTags()> tags) { m_fnTags = std::move(tags); }

    // The songs' volume, 0 to 1 (the interface sounds keep full volume).
    double Volume() const { return m_dVolume; }
    // Clamps the volume to 0..1, hands it to its owner (the engine and the settings) at once and
    // announces it with Changed; the same volume again does nothing.
    void SetVolume(double dVolume);
    // The volume the jukebox starts at, and where every change goes.
    void SetVolumeOwner(double dVolume, std::function<void(double)> apply)
    {
        m_dVolume = dVolume;
        m_fnApplyVolume = std::move(apply);
    }

    // Presses the Play Next button; disabled, it does nothing.
    void PressPlayNext();
    // The media controls' play and pause, as the jukebox maps them (it has no pause: see
    // CJukeboxController::PressPlay).
    void PressPlay();
    void PressPause();
    void PressPlayPause();
    // Delivers a system command on the next turn of the event loop, the way a posted message
    // arrives, so that a modal window it opens does not hold up the caller.
    void PostSysCommand(int nCommand);
    // Closes the window as its close box does (the settings are saved), on the next turn, after
    // closing every window open over it as Cancel would.
    void PostClose();
    void Raise();
    // Plays the file (its path in the file system's bytes) on the next turn of the event loop, as
    // one file dropped on the window does.
    void PostOpenFile(const std::string& path);

signals:
    // The song that plays, the power state or a button's state may have changed.
    void Changed();

private:
    void CloseFromUnderAll();

    CJukeboxDlg& m_jukebox;
    CJukeboxController& m_controller;
    std::function<CSongClock()> m_fnClock;
    std::function<CSongTags()> m_fnTags;
    double m_dVolume = 1.0;
    std::function<void(double)> m_fnApplyVolume;
    // The power-off command has cleared the power flag; the song that played goes on.
    bool m_bSongGoesOnAfterPowerOff = false;
};
