#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <optional>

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

// The jukebox window's interfaces on the session bus, for as long as this object lives: its
// own command interface and the desktop's media-player interfaces. Without a session bus the
// jukebox runs without them; a name another jukebox holds is waited for and taken when that
// one ends.
class CSessionBusInterfaces final
{
public:
    explicit CSessionBusInterfaces(CJukeboxRemote& jukebox);
    ~CSessionBusInterfaces();
    CSessionBusInterfaces(const CSessionBusInterfaces&) = delete;
    CSessionBusInterfaces& operator=(const CSessionBusInterfaces&) = delete;

    // The bus names this jukebox holds now (not those it waits for).
    QStringList OwnedNames() const;

private:
    void OnNameAcquired(const QString& name);

    QDBusConnection m_bus;
    QObject m_commandObject;
    QObject m_mprisObject;
    // The names asked for: held or waited for.
    QStringList m_names;
    QString m_instanceName;
    QStringList m_paths;
};
