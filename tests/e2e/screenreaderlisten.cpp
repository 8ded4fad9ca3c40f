// Listens on the accessibility bus as a screen reader does: it tells the registry which events it
// wants (Qt's bridge sends only the events some listener has asked for) and prints each event of
// those kinds that a program sends, with what a screen reader then reads of its object.
//
//     tavoro_e2e_screenreaderlisten ADDRESS EVENT...
//
// ADDRESS is the accessibility bus's address; each EVENT is a registry event name such as
// "Object:PropertyChange:AccessibleName" or "Object:StateChanged". It prints "listening" once
// it is registered and listening, then one line an event:
//     MEMBER DETAIL PATH NAME
// (for example "PropertyChange accessible-name /org/a11y/atspi/accessible/2147483650 Alpha -
// The Tavoro Jukebox"), NAME being the object's accessible name as read right after the event,
// or "?" when the object does not answer within a second. It runs until SIGTERM or SIGINT.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

#include <csignal>
#include <cstdio>

namespace {

constexpr int kAnswerBoundMs = 1000;

class CListener final : public QObject
{
    Q_OBJECT

public:
    explicit CListener(const QDBusConnection& bus) : m_bus(bus) {}

public slots:
    void OnEvent(const QDBusMessage& message)
    {
        const QList<QVariant> arguments = message.arguments();
        const QString detail = arguments.isEmpty() ? QString() : arguments.front().toString();
        QDBusMessage ask = QDBusMessage::createMethodCall(
            message.service(), message.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        ask << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
        const QDBusMessage answer = m_bus.call(ask, QDBus::Block, kAnswerBoundMs);
        QString name = QStringLiteral("?");
        if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
            name = answer.arguments().front().value<QDBusVariant>().variant().toString();
        std::printf("%s %s %s %s\n", qPrintable(message.member()),
                    qPrintable(detail.isEmpty() ? QStringLiteral("-") : detail),
                    qPrintable(message.path()), qPrintable(name));
        std::fflush(stdout);
    }

private:
    QDBusConnection m_bus;
};

void Quit(int)
{
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: tavoro_e2e_screenreaderlisten ADDRESS EVENT...\n");
        return 2;
    }
    std::signal(SIGTERM, Quit);
    std::signal(SIGINT, Quit);
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no accessibility bus at %s\n", argv[1]);
        return 2;
    }
    CListener listener(bus);
    // Every event interface of AT-SPI, on any object of any program. (Qt D-Bus connects a signal
    // of the bus only to a slot named by its signature.)
    for (const char* szInterface : {"org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Window",
                                    "org.a11y.atspi.Event.Focus"}) {
        if (!bus.connect(QString(), QString(), QLatin1String(szInterface), QString(), &listener,
                         SLOT(OnEvent(QDBusMessage)))) {
            std::fprintf(stderr, "cannot listen to %s\n", szInterface);
            return 2;
        }
    }
    for (int i = 2; i < argc; ++i) {
        QDBusMessage registration = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        registration << QString::fromLatin1(argv[i]) << QStringList() << QString();
        const QDBusMessage answer = bus.call(registration, QDBus::Block, kAnswerBoundMs * 5);
        if (answer.type() != QDBusMessage::ReplyMessage) {
            std::fprintf(stderr, "the registry did not take %s: %s\n", argv[i],
                         qPrintable(answer.errorMessage()));
            return 2;
        }
    }
    std::printf("listening\n");
    std::fflush(stdout);
    return app.exec();
}

#include "screenreaderlisten.moc"
