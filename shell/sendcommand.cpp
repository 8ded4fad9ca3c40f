/*
 * Sends a single D-Bus method call to the running jukebox and turns the reply into an exit status
 * or a result. Both calls block the calling thread and go to the same bus name and object path
 * with auto-start off, so an absent jukebox comes back as an error reply. The command sender finds
 * the bus itself and prints its errors; the hand-over is given a bus and returns the error text to
 * its caller.
 */
#include "shell/sendcommand.h"

#include "app/pathtext.h"
#include "shell/applicationadaptor.h"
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
    // Base 0 lets the prefix choose the base: "31" and "0x1F" both give 31, while "010" is octal
    // and gives 8. A negative number, an empty text or one beyond 32 bits clears bNumber.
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
    // A connection object exists even when connecting failed, so having one is not enough.
    if (!bus.isConnected()) {
        // One line, whatever the bus library says.
        SayError(QStringLiteral("no session bus: %1").arg(bus.lastError().message().simplified()));
        return 1;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kJukeboxBusName), QString::fromLatin1(kJukeboxObjectPath),
        QString::fromLatin1(kJukeboxInterface), QStringLiteral("SendCommand"));
    // The argument must stay a uint: its type is part of the call's D-Bus signature.
    call << nCommand;
    // Without this flag the bus would try to start a jukebox to take the command.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return 0;
    // A timeout also arrives here as an error reply and ends in the general message with status 1.
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        SayError(QStringLiteral("no jukebox is running"));
    else
        SayError(
            QStringLiteral("the jukebox did not take the command: %1").arg(reply.errorMessage()));
    return 1;
}

CHandOver HandOverToJukebox(const QDBusConnection& bus, const std::string& song,
                            const CStartupIdentity& launch)
{
    const bool bSong = !song.empty();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kJukeboxBusName), QString::fromLatin1(kJukeboxObjectPath),
        QStringLiteral("org.freedesktop.Application"),
        bSong ? QStringLiteral("Open") : QStringLiteral("Activate"));
    // Open takes the list of URIs before the platform data, Activate the platform data alone, so
    // the list must be appended first.
    if (bSong)
        call << QStringList{QString::fromStdString(FileUrlOfPath(song))};
    call << CApplicationAdaptor::PlatformDataOf(launch);
    // No jukebox is started to take it: without one, this program becomes the jukebox.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kHandOverTimeoutMs);
    CHandOver handOver;
    if (reply.type() == QDBusMessage::ReplyMessage) {
        handOver.eResult = CHandOver::kTaken;
        return handOver;
    }
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        handOver.eResult = CHandOver::kNoJukebox;
    else if (error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
             error == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
             error == QLatin1String("org.freedesktop.DBus.Error.TimedOut"))
        handOver.eResult = CHandOver::kNoAnswer;
    else
        handOver.eResult = CHandOver::kFailed;
    // Filled for every result but kTaken, kNoJukebox included, and reduced to one line.
    handOver.error = reply.errorMessage().simplified();
    return handOver;
}
