#include "shell/sendcommand.h"

#include "app/pathtext.h"
#include "shell/sessionbus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

#include <cstdio>

namespace {
void SayError(const QString& text)
{
    std::fprintf(stderr, "tavoro-jukebox: %s\n", qPrintable(text));
}
} // namespace

int SendCommandToJukebox(const QString& argument)
{
    bool bNumber = false;
    const uint nCommand = argument.toUInt(&bNumber, 0);
    if (!bNumber) {
        SayError(QStringLiteral("\"%1\" is not a command number").arg(argument));
        return 2;
    }
    const std::optional<QDBusConnection> found = SessionBusIfAny();
    if (!found) {
        SayError(QStringLiteral("no session bus"));
        return 1;
    }
    QDBusConnection bus = *found;
    if (!bus.isConnected()) {
        // One line, whatever the bus library says.
        SayError(QStringLiteral("no session bus: %1").arg(bus.lastError().message().simplified()));
        return 1;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kJukeboxBusName), QString::fromLatin1(kJukeboxObjectPath),
        QString::fromLatin1(kJukeboxInterface), QStringLiteral("SendCommand"));
    call << nCommand;
    // Without this flag the bus would try to start a jukebox to take the command.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return 0;
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        SayError(QStringLiteral("no jukebox is running"));
    else
        SayError(
            QStringLiteral("the jukebox did not take the command: %1").arg(reply.errorMessage()));
    return 1;
}

bool HandSongToJukebox(const std::string& song)
{
    const std::optional<QDBusConnection> bus = SessionBusIfAny();
    if (!bus || !bus->isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kMprisBusName), QString::fromLatin1(kMprisObjectPath),
        QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("OpenUri"));
    call << QString::fromStdString(FileUrlOfPath(song));
    // No jukebox is started to take it: without one, this program becomes the jukebox.
    call.setAutoStartService(false);
    return bus->call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}
