#pragma once

#include <QDBusConnection>
#include <QString>

#include <string>

struct CStartupIdentity;

// `tavoro-jukebox --send-command N`: sends the system command N (decimal, or hexadecimal with
// 0x) to the running jukebox over the session bus. Returns the exit status: 0 when the jukebox
// took it, 1 when no jukebox runs or there is no session bus, 2 when N is no number; the
// reason goes to standard error. Opens no window and touches no settings.
int SendCommandToJukebox(const QString& argument);

// How long a second start waits for the running jukebox to take what it hands over.
inline constexpr int kHandOverTimeoutMs = 10000;

// What became of a hand-over to the running jukebox.
struct CHandOver
{
    enum EResult
    {
        // The jukebox took it.
        kTaken,
        // No jukebox is on the bus (it may have ended a moment ago).
        kNoJukebox,
        // The jukebox holds its name but did not answer within kHandOverTimeoutMs: it is stopped
        // or hangs. No second jukebox may start behind its back.
        kNoAnswer,
        // The jukebox refused, or the bus failed: `error` says why.
        kFailed,
    };
    EResult eResult = kNoJukebox;
    QString error;
};

// A second start of the program hands over to the jukebox that runs (org.freedesktop.Application
// of its own name): a song (an absolute path) is opened, played as a drop of that file, and
// without one the jukebox is brought to the front; either way with the launcher's start-up
// identity, so that the jukebox ends the launcher's start-up notice. Waits at most
// kHandOverTimeoutMs for the answer; never starts a jukebox on the bus.
CHandOver HandOverToJukebox(const QDBusConnection& bus, const std::string& song,
                            const CStartupIdentity& launch);
