#include "shell/jukeboxremote.h"

#include "app/startupnotice.h"
#include "ui/jukebox/jukeboxdlg.h"

#include <QApplication>
#include <QTimer>

#include <utility>

CJukeboxRemote::CJukeboxRemote() = default;

void CJukeboxRemote::AttachWindow(CJukeboxDlg& jukebox)
{
    m_pJukebox = &jukebox;
    m_pController = &jukebox.Controller();
    using C = CJukeboxController;
    m_passedOn = {
        connect(m_pController, &C::PowerChanged, this, &CJukeboxRemote::PowerChanged),
        connect(m_pController, &C::CanTurnOnOffChanged, this, &CJukeboxRemote::CanTurnOnOffChanged),
        connect(m_pController, &C::CanPlayNextChanged, this, &CJukeboxRemote::CanPlayNextChanged),
        connect(m_pController, &C::VolumeChanged, this, &CJukeboxRemote::VolumeChanged),
        connect(m_pController, &C::SoundChanged, this, &CJukeboxRemote::SoundChanged),
        connect(m_pController, &C::SongAnnounced, this, &CJukeboxRemote::SongAnnounced),
    };
    // Each posts to the window, so they run in order once its loop runs, after it has shown.
    for (const std::function<void()>& deliver : std::exchange(m_waiting, {}))
        deliver();
    emit WindowAttached();
}

void CJukeboxRemote::DetachWindow()
{
    emit WindowDetaching();
    for (const QMetaObject::Connection& connection : std::exchange(m_passedOn, {}))
        disconnect(connection);
    m_pJukebox = nullptr;
    m_pController = nullptr;
    m_bWindowEnded = true;
    m_waiting.clear();
}

void CJukeboxRemote::WithWindow(std::function<void()> deliver)
{
    if (m_pJukebox)
        deliver();
    else if (!m_bWindowEnded)
        m_waiting.push_back(std::move(deliver));
}

const CNowPlaying& CJukeboxRemote::NowPlaying() const
{
    static const CNowPlaying kNone;
    return m_pController ? m_pController->NowPlaying() : kNone;
}

const CSongReport& CJukeboxRemote::SongReport() const
{
    static const CSongReport kNone;
    return m_pController ? m_pController->SongReport() : kNone;
}

bool CJukeboxRemote::SetVolume(double dVolume)
{
    return m_pController ? m_pController->SetVolume(dVolume) : true;
}

void CJukeboxRemote::PressPlayNext()
{
    if (m_pController)
        m_pController->PressPlayNext();
}

void CJukeboxRemote::PressPlay()
{
    if (m_pController)
        m_pController->PressPlay();
}

void CJukeboxRemote::PressPause()
{
    if (m_pController)
        m_pController->PressPause();
}

void CJukeboxRemote::PressPlayPause()
{
    if (m_pController)
        m_pController->PressPlayPause();
}

void CJukeboxRemote::PostSysCommand(int nCommand)
{
    if ((nCommand & ~0xF) == CJukeboxDlg::kCmdClose) {
        PostClose();
        return;
    }
    WithWindow([this, nCommand] {
        CJukeboxDlg* jukebox = m_pJukebox;
        QTimer::singleShot(0, jukebox, [jukebox, nCommand] { jukebox->OnSysCommand(nCommand); });
    });
}

void CJukeboxRemote::PostClose()
{
    WithWindow([this] {
        CJukeboxDlg* jukebox = m_pJukebox;
        QTimer::singleShot(0, jukebox, [jukebox] { CloseFromUnderAll(*jukebox); });
    });
}

void CJukeboxRemote::CloseFromUnderAll(CJukeboxDlg& jukebox)
{
    // A menu or a dialog open over the jukebox runs an event loop nested in the jukebox's, which
    // could not end before it: each is closed as its Cancel would close it (nothing of an
    // unconfirmed edit is kept), topmost first, one per turn of the loop so that the code that
    // opened it goes on with a cancelled answer; the jukebox closes last, as its close box does.
    QWidget* over = QApplication::activePopupWidget();
    if (!over) {
        over = QApplication::activeModalWidget();
        if (over == &jukebox)
            over = nullptr;
    }
    if (!over) {
        jukebox.close();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(over))
        dialog->reject();
    else
        over->close();
    // A window that refuses to go would hold the jukebox open: hidden, its loop ends all the same.
    if (over->isVisible())
        over->hide();
    QTimer::singleShot(0, &jukebox, [&jukebox] { CloseFromUnderAll(jukebox); });
}

void CJukeboxRemote::PostOpenFile(const std::string& path)
{
    WithWindow([this, path] {
        CJukeboxDlg* jukebox = m_pJukebox;
        QTimer::singleShot(0, jukebox, [jukebox, path] { jukebox->OnDropFiles({path}); });
    });
}

void CJukeboxRemote::Raise(const CStartupIdentity& launch)
{
    // The launcher hears at once, before the caller is answered: its busy cursor stops while the
    // window comes up (before the window, the splash shows that the jukebox is coming).
    EndStartupNotice(launch);
    WithWindow([this, launch] {
        CJukeboxDlg* jukebox = m_pJukebox;
        QTimer::singleShot(0, jukebox, [jukebox, launch] { ActivateForLaunch(*jukebox, launch); });
    });
}
