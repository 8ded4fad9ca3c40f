#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <optional>
#include <string>

class CJukeboxRemote;

// Where other programs find the jukebox on the session bus.
inline constexpr char kJukeboxBusName[] = "com.quorvel.TavoroJukebox";
inline constexpr char kJukeboxObjectPath[] = "/com/quorvel/TavoroJukebox";
inline constexpr char kJukeboxInterface[] = "com.quorvel.TavoroJukebox";
inline constexpr char kMprisBusName[] = "org.mpris.MediaPlayer2.TavoroJukebox";
inline constexpr char kMprisObjectPath[] = "/org/mpris/MediaPlayer2";
// The id of the installed desktop entry, which the desktop matches to the player.
inline constexpr char kDesktopEntryId[] = "com.quorvel.TavoroJukebox";

// The address the program puts in its environment when it has no session bus, so that nothing
// it runs starts one.
inline constexpr char kNoSessionBusAddress[] = "disabled:";
// The session bus when the environment names one (DBUS_SESSION_BUS_ADDRESS, or the user's bus
// socket in XDG_RUNTIME_DIR); none otherwise: no bus is ever started for the program.
std::optional<QDBusConnection> SessionBusIfAny();

// The path of a local file a file:// URI names (the file system's bytes, from the URI's own
// bytes); empty for any other URI, or a file URI of another computer.
std::string LocalPathOfUri(const QString& uri);

// The jukebox's interfaces on the session bus, for as long as this object lives: its own command
// interface, the desktop's interface of a program that runs once, and the media-player
// interfaces, all answered by the jukebox's remote. Made as the program starts, before any
// window: the objects are exported first, then the jukebox's own name is asked for without a
// place in the queue, so that exactly one program is the jukebox and any other start finds it
// and hands over to it. Without a session bus the jukebox runs without them.
class CSessionBusInterfaces final
{
public:
    enum EClaim
    {
        // This program holds the jukebox's name: it is the jukebox.
        kTaken,
        // Another program holds it: that one is the jukebox, and nothing is exported here.
        kHeldByAnother,
        // No session bus (or it did not answer): the jukebox runs without its interfaces.
        kNoBus,
    };

    explicit CSessionBusInterfaces(CJukeboxRemote& jukebox);
    ~CSessionBusInterfaces();
    CSessionBusInterfaces(const CSessionBusInterfaces&) = delete;
    CSessionBusInterfaces& operator=(const CSessionBusInterfaces&) = delete;

    EClaim Claim() const { return m_eClaim; }
    // The bus names this jukebox holds now (not those it waits for).
    QStringList OwnedNames() const;

private:
    void Export(CJukeboxRemote& jukebox);
    void Unexport();
    void OnNameAcquired(const QString& name);

    QDBusConnection m_bus;
    EClaim m_eClaim = kNoBus;
    QObject m_commandObject;
    QObject m_mprisObject;
    // The names asked for: held or waited for.
    QStringList m_names;
    QString m_instanceName;
    QStringList m_paths;
};
