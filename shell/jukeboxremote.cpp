#include "shell/jukeboxremote.h"

#include "app/songvolume.h"
#include "ui/jukebox/jukeboxdlg.h"

#include <QApplication>
#include <QTimer>

CJukeboxRemote::CJukeboxRemote(CJukeboxDlg& jukebox)
    : m_jukebox(jukebox), m_controller(jukebox.Controller())
{
    connect(&m_controller, &CJukeboxController::Changed, this, [this] {
        // Turned on again, by whatever way: the song that went on is replaced by the list's.
        if (m_controller.IsOn())
            m_bSongGoesOnAfterPowerOff = false;
        emit Changed();
    });
}

bool CJukeboxRemote::SongSounds() const
{
    if (m_controller.IsOn())
        return true;
    return m_bSongGoesOnAfterPowerOff && m_fnClock && m_fnClock().bSongPlaying;
}

CSongClock CJukeboxRemote::SongClock() const
{
    if (!m_fnClock || !SongSounds())
        return CSongClock();
    return m_fnClock();
}

CSongTags CJukeboxRemote::SongTags() const
{
    if (!m_fnTags || !m_controller.NowPlaying().bNamed)
        return CSongTags();
    return m_fnTags();
}

void CJukeboxRemote::SetVolume(double dVolume)
{
    const double volume = ClampSongVolume(dVolume);
    if (volume == m_dVolume)
        return;
    m_dVolume = volume;
    if (m_fnApplyVolume)
        m_fnApplyVolume(volume);
    emit Changed();
}

void CJukeboxRemote::PressPlayNext()
{
    m_controller.PressPlayNext();
}

void CJukeboxRemote::PressPlay()
{
    m_controller.PressPlay();
}

void CJukeboxRemote::PressPause()
{
    m_controller.PressPause();
}

void CJukeboxRemote::PressPlayPause()
{
    m_controller.PressPlayPause();
}

void CJukeboxRemote::PostSysCommand(int nCommand)
{
    if ((nCommand & ~0xF) == CJukeboxDlg::kCmdClose) {
        PostClose();
        return;
    }
    QTimer::singleShot(0, &m_jukebox, [this, nCommand] {
        if ((nCommand & ~0xF) == CJukeboxDlg::kCmdPowerOff && m_controller.IsOn())
            m_bSongGoesOnAfterPowerOff = true;
        m_jukebox.OnSysCommand(nCommand);
    });
}

void CJukeboxRemote::PostClose()
{
    QTimer::singleShot(0, &m_jukebox, [this] { CloseFromUnderAll(); });
}

void CJukeboxRemote::CloseFromUnderAll()
{
    // A menu or a dialog open over the jukebox runs an event loop nested in the jukebox's, which
    // could not end before it: each is closed as its Cancel would close it (nothing of an
    // unconfirmed edit is kept), topmost first, one per turn of the loop so that the code that
    // opened it goes on with a cancelled answer; the jukebox closes last, as its close box does.
    QWidget* over = QApplication::activePopupWidget();
    if (!over) {
        over = QApplication::activeModalWidget();
        if (over == &m_jukebox)
            over = nullptr;
    }
    if (!over) {
        m_jukebox.close();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(over))
        dialog->reject();
    else
        over->close();
    // A window that refuses to go would hold the jukebox open: hidden, its loop ends all the same.
    if (over->isVisible())
        over->hide();
    QTimer::singleShot(0, &m_jukebox, [this] { CloseFromUnderAll(); });
}

void CJukeboxRemote::PostOpenFile(const std::string& path)
{
    QTimer::singleShot(0, &m_jukebox, [this, path] { m_jukebox.OnDropFiles({path}); });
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
