#include "shell/jukeboxremote.h"

#include "ui/jukebox/jukeboxdlg.h"

#include <QTimer>

CJukeboxRemote::CJukeboxRemote(CJukeboxDlg& jukebox)
    : m_jukebox(jukebox), m_controller(jukebox.Controller())
{
    connect(&m_controller, &CJukeboxController::Changed, this, &CJukeboxRemote::Changed);
}

void CJukeboxRemote::PressPower()
{
    m_controller.PressTurnOnOff();
}

void CJukeboxRemote::PressPlayNext()
{
    m_controller.PressPlayNext();
}

void CJukeboxRemote::PostSysCommand(int nCommand)
{
    QTimer::singleShot(0, &m_jukebox, [this, nCommand] { m_jukebox.OnSysCommand(nCommand); });
}

void CJukeboxRemote::PostClose()
{
    QTimer::singleShot(0, &m_jukebox, [this] { m_jukebox.close(); });
}

void CJukeboxRemote::Raise()
{
    if (m_jukebox.isMinimized())
        m_jukebox.showNormal();
    else
        m_jukebox.show();
    m_jukebox.raise();
    m_jukebox.activateWindow();
}
