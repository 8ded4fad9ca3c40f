#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

class CJukeboxRemote;

// Where other programs find the jukebox on the session bus.
inline constexpr char kJukeboxBusName[] = "com.quorvel.TavoroJukebox";
inline constexpr char kJukeboxObjectPath[] = "/com/quorvel/TavoroJukebox";
inline constexpr char kJukeboxInterface[] = "com.quorvel.TavoroJukebox";
inline constexpr char kMprisBusName[] = "org.mpris.MediaPlayer2.TavoroJukebox";
inline constexpr char kMprisObjectPath[] = "/org/mpris/MediaPlayer2";
// The id of the installed desktop entry, which the desktop matches to the player.
inline constexpr char kDesktopEntryId[] = "com.quorvel.TavoroJukebox";

// The jukebox window's interfaces on the session bus, for as long as this object lives: its
// own command interface and the desktop's media-player interfaces. Without a session bus the
// jukebox runs without them; a name another jukebox already holds is not taken.
class CSessionBusInterfaces final
{
public:
    explicit CSessionBusInterfaces(CJukeboxRemote& jukebox);
    ~CSessionBusInterfaces();
    CSessionBusInterfaces(const CSessionBusInterfaces&) = delete;
    CSessionBusInterfaces& operator=(const CSessionBusInterfaces&) = delete;

    // The bus names this jukebox holds.
    const QStringList& Names() const { return m_names; }

private:
    QDBusConnection m_bus;
    QObject m_commandObject;
    QObject m_mprisObject;
    QStringList m_names;
    QStringList m_paths;
};
