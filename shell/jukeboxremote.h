#pragma once

#include "app/startupidentity.h"
#include "controller/controller.h"
#include "playback/iplaybackengine.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CJukeboxDlg;

// What other programs may see and do of the jukebox window: the small surface behind the
// session-bus interfaces. It exists from the program's start, before the window: until the
// window is attached it describes a jukebox that is off and can do nothing, and what needs the
// window (a song to play, a command, Close, a raise) waits for it and is delivered, in the order
// it came, once the window shows; presses of the media controls and a new volume do nothing
// then (the desktop is told they cannot). Once the window has ended nothing waits any more.
// With the window, what plays and what may be pressed are read from the jukebox's controller,
// which knows them from the engine's reports (nothing here asks the engine or keeps a copy), its
// signals are passed on as they come, and presses go to it; system commands and closing go to
// the window's own handlers, the way a posted message would.
class CJukeboxRemote final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CJukeboxRemote)

public:
    CJukeboxRemote();

    // The window shows: what waited for it is delivered on the next turns of the event loop,
    // after the window's own start.
    void AttachWindow(CJukeboxDlg& jukebox);
    // The window has ended (before it is destroyed): from now on nothing reaches it and nothing
    // waits.
    void DetachWindow();
    bool HasWindow() const { return m_pJukebox != nullptr; }

    bool IsOn() const { return m_pController && m_pController->IsOn(); }
    bool CanTurnOnOff() const { return m_pController && m_pController->CanTurnOnOff(); }
    bool CanPlayNext() const { return m_pController && m_pController->CanPlayNext(); }
    const CNowPlaying& NowPlaying() const;
    // What the engine said of the song the controller started (CJukeboxController::SongReport):
    // whether it sounds or its output holds it, its file, tags and length.
    const CSongReport& SongReport() const;
    // See CJukeboxController::IsSongSettled and IsSongAnnounced; before the window settled, and
    // none announced.
    bool IsSongSettled() const { return !m_pController || m_pController->IsSongSettled(); }
    bool IsSongAnnounced() const { return m_pController && m_pController->IsSongAnnounced(); }
    // Where the song that sounds stands in microseconds; 0 when none does.
    std::int64_t PositionUs() const { return m_pController ? m_pController->PositionUs() : 0; }

    // The songs' volume, 0 to 1 (the interface sounds keep full volume); full until the window
    // has read its setting.
    double Volume() const { return m_pController ? m_pController->Volume() : 1.0; }
    // Gives the volume to its owner, the controller (which clamps it): nothing before the
    // window (the setting is not read before then, and wins). False when the volume is no
    // number and changed nothing.
    bool SetVolume(double dVolume);

    // Presses the Play Next button; disabled, it does nothing. Nothing without the window.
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
    // Ends the start-up notice of the launch that asked for the window at once, and brings the
    // window back and to the front for it (ActivateForLaunch) on the next turn of the event loop;
    // before the window, once it shows.
    void Raise(const CStartupIdentity& launch = {});
    // Plays the file (its path in the file system's bytes) on the next turn of the event loop, as
    // one file dropped on the window does.
    void PostOpenFile(const std::string& path);

signals:
    // The controller's, passed on while the window runs (see CJukeboxController).
    void PowerChanged(bool bOn);
    void CanTurnOnOffChanged(bool bCan);
    void CanPlayNextChanged(bool bCan);
    void VolumeChanged(double dVolume);
    void SoundChanged(CSongReport::ESound eSound);
    void SongAnnounced(const CNowPlaying& song, const CSongReport& report);
    // The window has come: from now on what is read here is its controller's, no longer that of
    // a jukebox without its window.
    void WindowAttached();
    // The window is about to go: what is read here is still its controller's, and will be that
    // of a jukebox without its window.
    void WindowDetaching();

private:
    static void CloseFromUnderAll(CJukeboxDlg& jukebox);
    // Runs deliver now while the window runs, keeps it for the window before it shows, and drops
    // it once the window has ended.
    void WithWindow(std::function<void()> deliver);

    CJukeboxDlg* m_pJukebox = nullptr;
    CJukeboxController* m_pController = nullptr;
    std::vector<QMetaObject::Connection> m_passedOn;
    // What came before the window, in order.
    std::vector<std::function<void()>> m_waiting;
    bool m_bWindowEnded = false;
};
