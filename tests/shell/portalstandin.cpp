// A stand-in for the desktop's file chooser: the XDG desktop portal's
// org.freedesktop.portal.FileChooser at /org/freedesktop/portal/desktop, under the portal's
// name on the session bus, answering as the tests' script says.
//
//     tavoro_portal_standin SCRIPT LOG
//
// Each call of OpenFile or SaveFile takes the next line of SCRIPT (read anew at each call), its
// words separated by tabs:
//     choose PATH...   the person chooses these files (answered with file:// URIs)
//     cancel           the person cancels (Response 1)
//     fail             the portal cannot ask the person (Response 2)
//     error            the call fails (org.freedesktop.DBus.Error.UnknownMethod), as where no
//                      back end offers a file chooser
//     silent           the call is never answered
//     hold             the dialog stays open: no Response, until the request is closed
//     vanish           the call is answered, then the portal leaves the bus
// A call past the script's end is answered with "hold". Every call is written to LOG as one
// line: the method, the parent window, the title and the options (the filters as
// "NAME: PATTERN PATTERN", the folder as text); every Request.Close as "closed PATH". "ready" on
// standard output once the name is taken.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {
const QString kPortalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kFileChooser = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// "NAME: PATTERN PATTERN; NAME: ..." of the portal's filters, a(sa(us)).
QString FiltersText(const QDBusArgument& argument)
{
    QStringList filters;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        QStringList patterns;
        argument.beginStructure();
        argument >> name;
        argument.beginArray();
        while (!argument.atEnd()) {
            uint nKind = 0;
            QString pattern;
            argument.beginStructure();
            argument >> nKind >> pattern;
            argument.endStructure();
            patterns << (nKind == 0 ? pattern : QStringLiteral("mime:") + pattern);
        }
        argument.endArray();
        argument.endStructure();
        filters << name + QStringLiteral(": ") + patterns.join(QLatin1Char(' '));
    }
    argument.endArray();
    return filters.join(QStringLiteral("; "));
}

QString OptionText(const QString& key, const QVariant& value)
{
    if (value.canConvert<QDBusArgument>() && key == QLatin1String("filters"))
        return FiltersText(value.value<QDBusArgument>());
    if (value.metaType().id() == QMetaType::QByteArray) {
        QByteArray bytes = value.toByteArray();
        if (bytes.endsWith('\0'))
            bytes.chop(1);
        else
            bytes.append("(no NUL)");
        return QString::fromUtf8(bytes);
    }
    return value.toString();
}

class CPortalStandIn final : public QDBusVirtualObject
{
public:
    CPortalStandIn(QString script, QString log) : m_script(std::move(script)), m_log(std::move(log))
    {
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override
    {
        if (message.interface() == kRequest && message.member() == QLatin1String("Close")) {
            Log(QStringLiteral("closed ") + message.path());
            bus.send(message.createReply());
            return true;
        }
        if (message.interface() != kFileChooser || (message.member() != QLatin1String("OpenFile") &&
                                                    message.member() != QLatin1String("SaveFile")))
            return false;
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() != 3)
            return false;
        const QVariantMap options = qdbus_cast<QVariantMap>(arguments[2]);
        QStringList line{message.member(), QStringLiteral("parent=") + arguments[0].toString(),
                         QStringLiteral("title=") + arguments[1].toString()};
        for (auto option = options.begin(); option != options.end(); ++option)
            line << option.key() + QLatin1Char('=') + OptionText(option.key(), option.value());
        Log(line.join(QLatin1Char('|')));

        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString handle = kPortalPath + QStringLiteral("/request/") + sender +
                               QLatin1Char('/') +
                               options.value(QStringLiteral("handle_token")).toString();
        const QStringList step = NextStep().split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        const QString what = step.value(0, QStringLiteral("hold"));
        if (what == QLatin1String("silent"))
            return true;
        if (what == QLatin1String("error")) {
            bus.send(message.createErrorReply(QDBusError::UnknownMethod,
                                              QStringLiteral("no file chooser here")));
            return true;
        }
        bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
        if (what == QLatin1String("choose")) {
            QStringList uris;
            for (const QString& path : step.mid(1))
                uris << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
            Respond(bus, handle, 0, {{QStringLiteral("uris"), uris}});
        } else if (what == QLatin1String("cancel")) {
            Respond(bus, handle, 1, {});
        } else if (what == QLatin1String("fail")) {
            Respond(bus, handle, 2, {});
        } else if (what == QLatin1String("vanish")) {
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return true;
    }

private:
    static void Respond(const QDBusConnection& bus, const QString& handle, uint nResponse,
                        const QVariantMap& results)
    {
        QDBusMessage response =
            QDBusMessage::createSignal(handle, kRequest, QStringLiteral("Response"));
        response << nResponse << results;
        bus.send(response);
    }

    QString NextStep()
    {
        QFile script(m_script);
        if (!script.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        const QStringList lines = QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'));
        return lines.value(m_nCalls++).trimmed();
    }

    void Log(const QString& line) const
    {
        QFile log(m_log);
        if (log.open(QIODevice::Append | QIODevice::Text))
            log.write((line + QLatin1Char('\n')).toUtf8());
    }

    const QString m_script;
    const QString m_log;
    int m_nCalls = 0;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavoro_portal_standin SCRIPT LOG\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    CPortalStandIn portal(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (!bus.registerVirtualObject(kPortalPath, &portal, QDBusConnection::SubPath) ||
        !bus.registerService(kPortalName)) {
        std::fprintf(stderr, "tavoro_portal_standin: the portal's name or path is taken: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
