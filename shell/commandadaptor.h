#pragma once

#include <QDBusAbstractAdaptor>

class CJukeboxRemote;

// The jukebox's own interface on the session bus: system commands for the jukebox window, the
// way another program sends them (power off 48 and the language picker 64 have no other way
// in).
class CCommandAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CCommandAdaptor)
    Q_CLASSINFO("D-Bus Interface", "com.quorvel.TavoroJukebox")

public:
    CCommandAdaptor(QObject* object, CJukeboxRemote& jukebox);

public slots:
    // Delivers the command to the window's system-command handler after the call returns.
    void SendCommand(uint nCommand);
    void PowerOff();
    void ChooseLanguage();

private:
    CJukeboxRemote& m_jukebox;
};
