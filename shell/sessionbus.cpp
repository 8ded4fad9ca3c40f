#include "shell/sessionbus.h"

#include "app/pathtext.h"
#include "shell/applicationadaptor.h"
#include "shell/commandadaptor.h"
#include "shell/mprisadaptor.h"
#include "support/debugstream.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>
#include <QUrl>

#include <filesystem>
#include <utility>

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

std::string LocalPathOfUri(const QString& uri)
{
    // Only a file on this computer: a file URL with another host names a file the jukebox
    // cannot open. The path is taken from the URI's own bytes, so a name that is not UTF-8
    // arrives unchanged.
    if (!QUrl(uri, QUrl::StrictMode).isValid())
        return {};
    return PathOfFileUrl(uri.toStdString());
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
    Export(jukebox);

    // The jukebox's own name decides which program is the jukebox: asked for without a place in
    // the bus's queue, it is this program's or another's at once. Only the bus daemon answers
    // these requests, within Qt D-Bus's default bound of 25 s; no other program is waited for.
    QDBusConnectionInterface* names = m_bus.interface();
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claim = names->registerService(
        QString::fromLatin1(kJukeboxBusName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!claim.isValid()) {
        g_debugStream << "The session bus did not give the name " << kJukeboxBusName << " ("
                      << claim.error().message().toStdString()
                      << "): the jukebox runs without its D-Bus interfaces.\n";
        Unexport();
        return;
    }
    if (claim.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_eClaim = kHeldByAnother;
        Unexport();
        return;
    }
    m_eClaim = kTaken;
    m_names << QString::fromLatin1(kJukeboxBusName);

    // The media-player name may still be held for a moment by a jukebox that has just ended
    // (it gives up its names one after the other): this one waits in the queue for it and takes
    // it then, meanwhile a media player of its own under a name with its process id, which
    // media players that run more than once use.
    QObject::connect(names, &QDBusConnectionInterface::serviceRegistered, &m_mprisObject,
                     [this](const QString& name) { OnNameAcquired(name); });
    const QString mprisName = QString::fromLatin1(kMprisBusName);
    m_instanceName =
        mprisName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        names->registerService(mprisName, QDBusConnectionInterface::QueueService,
                               QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return;
    m_names << mprisName;
    if (reply.value() == QDBusConnectionInterface::ServiceQueued) {
        g_debugStream << "The bus name " << mprisName.toStdString()
                      << " is held by another program: this jukebox waits for it.\n";
        if (m_bus.registerService(m_instanceName))
            m_names << m_instanceName;
    }
}

void CSessionBusInterfaces::Export(CJukeboxRemote& jukebox)
{
    new CCommandAdaptor(&m_commandObject, jukebox);
    new CApplicationAdaptor(&m_commandObject, jukebox, m_bus);
    new CMprisRootAdaptor(&m_mprisObject, jukebox);
    new CMprisPlayerAdaptor(&m_mprisObject, jukebox, m_bus);
    const QString commandPath = QString::fromLatin1(kJukeboxObjectPath);
    const QString mprisPath = QString::fromLatin1(kMprisObjectPath);
    if (m_bus.registerObject(commandPath, &m_commandObject, QDBusConnection::ExportAdaptors))
        m_paths << commandPath;
    if (m_bus.registerObject(mprisPath, &m_mprisObject, QDBusConnection::ExportAdaptors))
        m_paths << mprisPath;
}

void CSessionBusInterfaces::Unexport()
{
    for (const QString& path : std::exchange(m_paths, {}))
        m_bus.unregisterObject(path);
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
    Unexport();
}
