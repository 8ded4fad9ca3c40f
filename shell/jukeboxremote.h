#pragma once

#include "ui/jukebox/controller.h"

#include <QObject>

class CJukeboxDlg;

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

    // Presses the power button or the Play Next button; a disabled button does nothing.
    void PressPower();
    void PressPlayNext();
    // Delivers a system command on the next turn of the event loop, the way a posted message
    // arrives, so that a modal window it opens does not hold up the caller.
    void PostSysCommand(int nCommand);
    // Closes the window as its close box does (the settings are saved), on the next turn.
    void PostClose();
    void Raise();

signals:
    // The song that plays, the power state or a button's state may have changed.
    void Changed();

private:
    CJukeboxDlg& m_jukebox;
    CJukeboxController& m_controller;
};
