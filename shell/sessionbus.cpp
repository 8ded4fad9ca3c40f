#include "shell/sessionbus.h"

#include "shell/commandadaptor.h"
#include "shell/mprisadaptor.h"
#include "support/debugstream.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>

#include <filesystem>

std::optional<QDBusConnection> SessionBusIfAny()
{
    // Without an address libdbus would "autolaunch" a bus of its own (dbus-launch, where
    // dbus-x11 is installed), whose daemon outlives the program: only a bus the environment
    // names is used. libdbus finds the user's bus socket by itself when no address is given.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == kNoSessionBusAddress)
        return std::nullopt;
    bool bNamed = !address.isEmpty();
    if (!bNamed && !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        std::error_code error;
        bNamed = std::filesystem::is_socket(
            std::filesystem::path(qgetenv("XDG_RUNTIME_DIR").toStdString()) / "bus", error);
    }
    if (!bNamed)
        return std::nullopt;
    return QDBusConnection::sessionBus();
}

CSessionBusInterfaces::CSessionBusInterfaces(CJukeboxRemote& jukebox)
    : m_bus(SessionBusIfAny().value_or(QDBusConnection(QString())))
{
    if (!m_bus.isConnected()) {
        g_debugStream << "No session bus ("
                      << (m_bus.lastError().isValid() ? m_bus.lastError().message().toStdString()
                                                      : std::string("none is set"))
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

    // The names belong to the first jukebox; a second one waits in the bus's queue for each and
    // takes it when the first ends, so commands and the desktop reach the jukebox that still
    // runs. Meanwhile it is a media player of its own under a name with its process id, which
    // media players that run more than once use.
    QDBusConnectionInterface* names = m_bus.interface();
    QObject::connect(names, &QDBusConnectionInterface::serviceRegistered, &m_mprisObject,
                     [this](const QString& name) { OnNameAcquired(name); });
    const QString mprisName = QString::fromLatin1(kMprisBusName);
    m_instanceName =
        mprisName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    for (const QString& name : {QString::fromLatin1(kJukeboxBusName), mprisName}) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
            names->registerService(name, QDBusConnectionInterface::QueueService,
                                   QDBusConnectionInterface::DontAllowReplacement);
        if (!reply.isValid())
            continue;
        m_names << name;
        if (reply.value() == QDBusConnectionInterface::ServiceQueued) {
            g_debugStream << "The bus name " << name.toStdString()
                          << " is held by another jukebox: this one waits for it.\n";
            if (name == mprisName && m_bus.registerService(m_instanceName))
                m_names << m_instanceName;
        }
    }
}

void CSessionBusInterfaces::OnNameAcquired(const QString& name)
{
    // The media-player name taken over from a jukebox that ended: one name is enough, or the
    // desktop would show this jukebox twice.
    if (name != QString::fromLatin1(kMprisBusName) || !m_names.contains(m_instanceName))
        return;
    m_bus.unregisterService(m_instanceName);
    m_names.removeAll(m_instanceName);
}

QStringList CSessionBusInterfaces::OwnedNames() const
{
    QStringList owned;
    for (const QString& name : m_names)
        if (m_bus.interface()->serviceOwner(name).value() == m_bus.baseService())
            owned << name;
    return owned;
}

CSessionBusInterfaces::~CSessionBusInterfaces()
{
    // Releasing a name also leaves the queue for it.
    for (const QString& name : m_names)
        m_bus.unregisterService(name);
    for (const QString& path : m_paths)
        m_bus.unregisterObject(path);
}
