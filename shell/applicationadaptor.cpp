/*
 * Passes the D-Bus calls for activating the jukebox and opening files on to the CJukeboxRemote,
 * and answers what it cannot do with a D-Bus error. The platform data of a call is turned into a
 * CStartupIdentity, which goes along with Raise; PlatformDataOf builds the same map in the other
 * direction, so both share the two key names. The adaptor keeps only a reference to the jukebox,
 * which must outlive it.
 */
#include "shell/applicationadaptor.h"

#include "app/startupidentity.h"
#include "shell/jukeboxremote.h"
#include "shell/sessionbus.h"

#include <QDBusError>
#include <QDBusMessage>

namespace {
constexpr char kStartupIdKey[] = "desktop-startup-id";
constexpr char kActivationTokenKey[] = "activation-token";

// Text that fails IsUsableStartupText counts as absent, as does a missing key, whose invalid
// QVariant converts to an empty string.
std::string UsableText(const QVariant& value)
{
    const std::string text = value.toString().toStdString();
    return IsUsableStartupText(text) ? text : std::string();
}
} // namespace

CApplicationAdaptor::CApplicationAdaptor(QObject* object, CJukeboxRemote& jukebox,
                                         const QDBusConnection& bus)
    : QDBusAbstractAdaptor(object), m_jukebox(jukebox), m_bus(bus)
{
}

void CApplicationAdaptor::Refuse(const QDBusMessage& message, const QString& errorName,
                                 const QString& text)
{
    // The error is the answer: Qt must not answer the call as well.
    message.setDelayedReply(true);
    m_bus.send(message.createErrorReply(errorName, text));
}

CStartupIdentity CApplicationAdaptor::StartupIdentityOf(const QVariantMap& platformData)
{
    CStartupIdentity launch;
    launch.startupId = UsableText(platformData.value(QLatin1String(kStartupIdKey)));
    launch.activationToken = UsableText(platformData.value(QLatin1String(kActivationTokenKey)));
    return launch;
}

QVariantMap CApplicationAdaptor::PlatformDataOf(const CStartupIdentity& launch)
{
    // Empty parts get no key, so an identity with neither text gives an empty map.
    QVariantMap platformData;
    if (!launch.startupId.empty())
        platformData.insert(QLatin1String(kStartupIdKey), QString::fromStdString(launch.startupId));
    if (!launch.activationToken.empty())
        platformData.insert(QLatin1String(kActivationTokenKey),
                            QString::fromStdString(launch.activationToken));
    return platformData;
}

void CApplicationAdaptor::Activate(const QVariantMap& platformData)
{
    m_jukebox.Raise(StartupIdentityOf(platformData));
}

void CApplicationAdaptor::Open(const QStringList& uris, const QVariantMap& platformData,
                               const QDBusMessage& message)
{
    // The command line hands over its first song, as a drop of that one file.
    if (!uris.isEmpty()) {
        const std::string path = LocalPathOfUri(uris.front());
        if (path.empty()) {
            Refuse(message, QDBusError::errorString(QDBusError::InvalidArgs),
                   QStringLiteral("The jukebox opens only file:// URIs of local files: %1")
                       .arg(uris.front()));
            // A refused URI ends the call here, so the jukebox is neither given a file nor raised.
            return;
        }
        m_jukebox.PostOpenFile(path);
    }
    // Reached with an empty list as well, where Open does the same as Activate.
    m_jukebox.Raise(StartupIdentityOf(platformData));
}

void CApplicationAdaptor::ActivateAction(const QString& action, const QVariantList&,
                                         const QVariantMap&, const QDBusMessage& message)
{
    // Every action name is refused, so the caller gets an error instead of an empty reply that
    // would look like success.
    Refuse(message, QDBusError::errorString(QDBusError::NotSupported),
           QStringLiteral("The jukebox has no action %1").arg(action));
}
