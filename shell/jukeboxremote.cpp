#include "shell/jukeboxremote.h"

#include "app/productname.h"
#include "app/skinbutton.h"
#include "shell/trackedengine.h"
#include "ui/jukebox/controller.h"
#include "ui/jukebox/jukeboxdlg.h"

#include <QTimer>

CJukeboxRemote::CJukeboxRemote(CJukeboxDlg& jukebox, const CTrackedEngine& engine)
    : m_jukebox(jukebox), m_engine(engine)
{
    connect(&m_jukebox, &CJukeboxDlg::ShownStateChanged, this, &CJukeboxRemote::Changed);
}

bool CJukeboxRemote::IsOn() const
{
    return m_jukebox.Controller().IsOn();
}

bool CJukeboxRemote::CanTurnOnOff() const
{
    return m_jukebox.Button(CJukeboxDlg::kTurnOn)->isEnabled();
}

bool CJukeboxRemote::CanPlayNext() const
{
    return m_jukebox.Button(CJukeboxDlg::kPlayNext)->isEnabled();
}

CShownSong CJukeboxRemote::ShownSong() const
{
    static const QString kSuffix = QStringLiteral(" - ") + QString::fromLatin1(kJukeboxTitle);
    CShownSong song;
    const QString title = m_jukebox.windowTitle();
    if (!title.endsWith(kSuffix) || m_engine.Starts() == 0)
        return song;
    song.bShown = true;
    song.title = title.chopped(kSuffix.size());
    song.path = m_engine.LastPath();
    song.nStart = m_engine.Starts();
    return song;
}

void CJukeboxRemote::PressPower()
{
    m_jukebox.Button(CJukeboxDlg::kTurnOn)->click();
}

void CJukeboxRemote::PressPlayNext()
{
    m_jukebox.Button(CJukeboxDlg::kPlayNext)->click();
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
