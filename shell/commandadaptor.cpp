#include "shell/commandadaptor.h"

#include "shell/jukeboxremote.h"
#include "ui/jukebox/jukeboxdlg.h"

CCommandAdaptor::CCommandAdaptor(QObject* object, CJukeboxRemote& jukebox)
    : QDBusAbstractAdaptor(object), m_jukebox(jukebox)
{
}

void CCommandAdaptor::SendCommand(uint nCommand)
{
    // The command is a 32-bit message parameter: its bits are kept as they are.
    m_jukebox.PostSysCommand(static_cast<int>(nCommand));
}

void CCommandAdaptor::PowerOff()
{
    m_jukebox.PostSysCommand(CJukeboxDlg::kCmdPowerOff);
}

void CCommandAdaptor::ChooseLanguage()
{
    m_jukebox.PostSysCommand(CJukeboxDlg::kCmdLanguage);
}
