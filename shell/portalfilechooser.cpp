#include "shell/portalfilechooser.h"

#include "app/pathtext.h"
#include "library/boundedwork.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDialog>
#include <QGuiApplication>
#include <QWidget>

#include <sys/stat.h>

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kFileChooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal's filters: a name and its patterns, each a glob (kind 0) or a MIME type (1).
struct CPortalPattern
{
    uint nKind = 0;
    QString pattern;
};
struct CPortalFilter
{
    QString name;
    QList<CPortalPattern> patterns;
};
using CPortalFilters = QList<CPortalFilter>;
} // namespace

Q_DECLARE_METATYPE(CPortalPattern)
Q_DECLARE_METATYPE(CPortalFilter)
Q_DECLARE_METATYPE(CPortalFilters)

namespace {
QDBusArgument& operator<<(QDBusArgument& argument, const CPortalPattern& pattern)
{
    argument.beginStructure();
    argument << pattern.nKind << pattern.pattern;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, CPortalPattern& pattern)
{
    argument.beginStructure();
    argument >> pattern.nKind >> pattern.pattern;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const CPortalFilter& filter)
{
    argument.beginStructure();
    argument << filter.name << filter.patterns;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, CPortalFilter& filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.patterns;
    argument.endStructure();
    return argument;
}

// The path at which the portal will make the request with this token: its Response can be
// listened for before the call, so that it cannot come before the listening starts.
QString RequestPath(const QString& uniqueName, const QString& token)
{
    QString sender = uniqueName.startsWith(QLatin1Char(':')) ? uniqueName.mid(1) : uniqueName;
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// The window the portal's dialog belongs to, as the portal names windows; none where the
// platform gives no name another program can use (a Wayland window needs an exported handle).
QString ParentWindow(QWidget* parent)
{
    if (!parent || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    return QStringLiteral("x11:") + QString::number(parent->window()->winId(), 16);
}

QDBusMessage OpeningCall(QWidget* parent, const CFileRequest& request, const QString& token)
{
    const bool bSave = request.eMode == CFileRequest::kSaveFile;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, kFileChooserInterface,
        bSave ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
    // The filter's own pattern, and its suffix in capitals: the portal's back ends compare
    // patterns letter by letter, and "SONG.MP3" is a song as much as "song.mp3".
    CPortalFilter filter;
    filter.name = request.filterName;
    filter.patterns = {{0, request.Pattern()}, {0, request.Pattern().toUpper()}};
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    options.insert(QStringLiteral("filters"), QVariant::fromValue(CPortalFilters{filter}));
    // The folder as the file system's bytes, ending in a NUL, as the portal takes paths.
    QByteArray folder = QByteArray::fromStdString(TextToPath(request.folder));
    folder.append('\0');
    options.insert(QStringLiteral("current_folder"), folder);
    if (bSave)
        options.insert(QStringLiteral("current_name"), request.name);
    if (request.eMode == CFileRequest::kOpenFiles)
        options.insert(QStringLiteral("multiple"), true);
    call << ParentWindow(parent) << request.title << options;
    return call;
}
} // namespace

CPortalFileChooser::CPortalFileChooser(std::optional<QDBusConnection> bus, IFileChooser& fallback,
                                       std::chrono::milliseconds callBound)
    : m_bus(std::move(bus)), m_fallback(fallback), m_callBound(callBound)
{
    qDBusRegisterMetaType<CPortalPattern>();
    qDBusRegisterMetaType<CPortalFilter>();
    qDBusRegisterMetaType<CPortalFilters>();
    if (m_bus && !m_bus->isConnected())
        m_bus.reset();
    // Whether the portal leaves the bus, heard from the bus itself. Signals are listened for
    // from any sender: naming one would make Qt D-Bus ask the bus for its owner and wait.
    if (m_bus)
        m_bus->connect(QString(), QStringLiteral("/org/freedesktop/DBus"),
                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"),
                       {kPortalService}, QString(), this,
                       SLOT(OnNameOwnerChanged(QString, QString, QString)));
}

CPortalFileChooser::~CPortalFileChooser() = default;

QStringList CPortalFileChooser::ChooseFiles(QWidget* parent, const CFileRequest& request)
{
    if (!PortalOffered())
        return m_fallback.ChooseFiles(parent, request);

    const QString token = QStringLiteral("tavoro%1").arg(++m_nRequests);
    Follow(RequestPath(m_bus->baseService(), token));
    m_eOutcome = kWaiting;
    m_chosen.clear();

    // The portal's dialog is another program's window; in the jukebox a modal dialog that is
    // never shown stands for it, so the windows take no input while their event loop runs on,
    // and closing the windows from under it (Quit) ends it like any dialog.
    QDialog waiting(parent);
    waiting.setWindowTitle(request.title);
    waiting.setAttribute(Qt::WA_DontShowOnScreen);
    waiting.setModal(true);
    m_pWaiting = &waiting;

    auto* call =
        new QDBusPendingCallWatcher(m_bus->asyncCall(OpeningCall(parent, request, token),
                                                     static_cast<int>(m_callBound.count())),
                                    &waiting);
    connect(call, &QDBusPendingCallWatcher::finished, &waiting,
            [this](QDBusPendingCallWatcher* answered) { OnCallAnswered(answered); });

    waiting.exec();
    m_pWaiting = nullptr;
    const QString handle = m_handle;
    Unfollow();

    switch (m_eOutcome) {
    case kChosen:
        return WithDefaultSuffixAsked(parent, request, m_chosen);
    case kFallBack:
        return m_fallback.ChooseFiles(parent, request);
    case kWaiting:
        // Ended from outside: the portal's dialog goes too, and nothing is chosen.
        m_bus->send(QDBusMessage::createMethodCall(kPortalService, handle, kRequestInterface,
                                                   QStringLiteral("Close")));
        return {};
    case kCancelled:
        break;
    }
    return {};
}

void CPortalFileChooser::OnCallAnswered(QDBusPendingCallWatcher* call)
{
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        // No portal, no file chooser behind it, or no answer in time: none is offered. One that
        // answers late must not show its dialog after the jukebox's own.
        if (reply.error().type() == QDBusError::NoReply)
            m_bus->send(QDBusMessage::createMethodCall(kPortalService, m_handle, kRequestInterface,
                                                       QStringLiteral("Close")));
        m_bOffered = false;
        End(kFallBack);
        return;
    }
    // A portal older than the handle tokens makes the request at a path of its own.
    if (reply.value().path() != m_handle)
        Follow(reply.value().path());
}

void CPortalFileChooser::OnResponse(uint nResponse, const QVariantMap& results)
{
    if (!m_pWaiting)
        return;
    switch (nResponse) {
    case 0:
        for (const QString& uri : results.value(QStringLiteral("uris")).toStringList()) {
            const std::string path = PathOfFileUrl(uri.toStdString());
            if (!path.empty())
                m_chosen << PathToText(path);
        }
        End(m_chosen.isEmpty() ? kCancelled : kChosen);
        break;
    case 1:
        End(kCancelled);
        break;
    default:
        // The portal could not ask the person: the jukebox's own dialog does.
        End(kFallBack);
        break;
    }
}

void CPortalFileChooser::OnNameOwnerChanged(const QString& name, const QString&,
                                            const QString& newOwner)
{
    if (name != kPortalService || !newOwner.isEmpty() || !m_pWaiting)
        return;
    // The portal left the bus with its dialog: the person chooses in the jukebox's own.
    m_bOffered = false;
    End(kFallBack);
}

void CPortalFileChooser::End(EOutcome eOutcome)
{
    if (!m_pWaiting || m_eOutcome != kWaiting)
        return;
    m_eOutcome = eOutcome;
    m_pWaiting->accept();
}

void CPortalFileChooser::Follow(const QString& handle)
{
    Unfollow();
    m_handle = handle;
    // The path names this jukebox and the token: only the portal's answer comes there.
    m_bus->connect(QString(), m_handle, kRequestInterface, QStringLiteral("Response"), this,
                   SLOT(OnResponse(uint, QVariantMap)));
}

void CPortalFileChooser::Unfollow()
{
    if (m_handle.isEmpty())
        return;
    m_bus->disconnect(QString(), m_handle, kRequestInterface, QStringLiteral("Response"), this,
                      SLOT(OnResponse(uint, QVariantMap)));
    m_handle.clear();
}

QStringList CPortalFileChooser::WithDefaultSuffixAsked(QWidget* parent, const CFileRequest& request,
                                                       const QStringList& chosen) const
{
    // The portal adds no suffix to a name typed without one. The jukebox does, as its own dialog
    // does; the portal asked about the name without it, so a file of the name with it is asked
    // about here. A folder that does not answer asks nothing: the save then says so itself.
    if (request.eMode != CFileRequest::kSaveFile || chosen.size() != 1)
        return chosen;
    const QString path = WithDefaultSuffix(chosen.front(), request.suffix);
    if (path == chosen.front())
        return chosen;
    const std::optional<bool> bExists = RunWithin(kLookBound, [bytes = TextToPath(path)] {
        struct stat info = {};
        return ::stat(bytes.c_str(), &info) == 0;
    });
    if (bExists.value_or(false) && !AskToReplace(parent, request.title, path))
        return {};
    return {path};
}
