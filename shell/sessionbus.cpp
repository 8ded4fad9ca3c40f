#include "shell/sessionbus.h"

#include "shell/commandadaptor.h"
#include "shell/mprisadaptor.h"
#include "support/debugstream.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>

CSessionBusInterfaces::CSessionBusInterfaces(CJukeboxRemote& jukebox)
    : m_bus(QDBusConnection::sessionBus())
{
    if (!m_bus.isConnected()) {
        g_debugStream << "No session bus (" << m_bus.lastError().message().toStdString()
                      << "): the jukebox runs without its D-Bus interfaces.\n";
        return;
    }
    // The objects are in place before the names appear, so a caller that sees a name can use it.
    new CCommandAdaptor(&m_commandObject, jukebox);
    new CMprisRootAdaptor(&m_mprisObject, jukebox);
    new CMprisPlayerAdaptor(&m_mprisObject, jukebox, m_bus);
    const QString commandPath = QString::fromLatin1(kJukeboxObjectPath);
    const QString mprisPath = QString::fromLatin1(kMprisObjectPath);
    if (m_bus.registerObject(commandPath, &m_commandObject, QDBusConnection::ExportAdaptors))
        m_paths << commandPath;
    if (m_bus.registerObject(mprisPath, &m_mprisObject, QDBusConnection::ExportAdaptors))
        m_paths << mprisPath;

    // The command name belongs to the first jukebox; a second one runs without it.
    const QString commandName = QString::fromLatin1(kJukeboxBusName);
    if (m_bus.registerService(commandName))
        m_names << commandName;
    else
        g_debugStream << "The bus name " << kJukeboxBusName
                      << " is held by another jukebox: this one runs without it.\n";
    // Media players that run more than once tell their instances apart by the process id.
    const QString mprisName = QString::fromLatin1(kMprisBusName);
    const QString instanceName =
        mprisName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    if (m_bus.registerService(mprisName))
        m_names << mprisName;
    else if (m_bus.registerService(instanceName))
        m_names << instanceName;
}

CSessionBusInterfaces::~CSessionBusInterfaces()
{
    for (const QString& name : m_names)
        m_bus.unregisterService(name);
    for (const QString& path : m_paths)
        m_bus.unregisterObject(path);
}
