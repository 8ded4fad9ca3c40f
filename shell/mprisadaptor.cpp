#include "shell/mprisadaptor.h"

#include "app/pathtext.h"
#include "library/productname.h"
#include "shell/sessionbus.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDir>

CMprisRootAdaptor::CMprisRootAdaptor(QObject* object, CJukeboxRemote& jukebox)
    : QDBusAbstractAdaptor(object), m_jukebox(jukebox)
{
}

QString CMprisRootAdaptor::Identity() const
{
    return QString::fromLatin1(kJukeboxTitle);
}

QString CMprisRootAdaptor::DesktopEntry() const
{
    return QString::fromLatin1(kDesktopEntryId);
}

void CMprisRootAdaptor::Raise()
{
    m_jukebox.Raise();
}

void CMprisRootAdaptor::Quit()
{
    // After the reply, so the caller hears back before the program ends.
    m_jukebox.PostClose();
}

CMprisPlayerAdaptor::CMprisPlayerAdaptor(QObject* object, CJukeboxRemote& jukebox,
                                         const QDBusConnection& bus)
    : QDBusAbstractAdaptor(object), m_jukebox(jukebox), m_bus(bus),
      m_bLastSounding(jukebox.SongSounds()), m_bLastCanGoNext(jukebox.CanPlayNext()),
      m_dLastVolume(jukebox.Volume()), m_lastSong(jukebox.NowPlaying())
{
    m_bLastCanPlay = CanPlay();
    m_bLastCanPause = CanPause();
    connect(&m_jukebox, &CJukeboxRemote::Changed, this, &CMprisPlayerAdaptor::OnJukeboxChanged);
    connect(&m_lengthWatch, &QTimer::timeout, this, &CMprisPlayerAdaptor::OnJukeboxChanged);
    m_lengthWatch.start(1000);
}

QString CMprisPlayerAdaptor::PlaybackStatus() const
{
    return m_jukebox.SongSounds() ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

QVariantMap CMprisPlayerAdaptor::Metadata() const
{
    return MetadataOf(m_jukebox.NowPlaying(), m_jukebox.SongClock().nLengthUs,
                      m_jukebox.SongTags());
}

QVariantMap CMprisPlayerAdaptor::MetadataOf(const CNowPlaying& song, std::int64_t nLengthUs,
                                            const CSongTags& tags)
{
    QVariantMap metadata;
    if (!song.bNamed)
        return metadata;
    metadata.insert(
        QStringLiteral("mpris:trackid"),
        QVariant::fromValue(QDBusObjectPath(
            QStringLiteral("%1/Song/%2").arg(QLatin1String(kJukeboxObjectPath)).arg(song.nStart))));
    metadata.insert(QStringLiteral("xesam:title"), tags.title.empty()
                                                       ? PathToText(song.title)
                                                       : QString::fromStdString(tags.title));
    if (!tags.artist.empty())
        metadata.insert(QStringLiteral("xesam:artist"),
                        QStringList{QString::fromStdString(tags.artist)});
    if (!tags.album.empty())
        metadata.insert(QStringLiteral("xesam:album"), QString::fromStdString(tags.album));
    if (tags.nTrackNumber > 0 && tags.nTrackNumber <= std::uint32_t(INT32_MAX))
        metadata.insert(QStringLiteral("xesam:trackNumber"), int(tags.nTrackNumber));
    if (!tags.artPath.empty())
        metadata.insert(QStringLiteral("mpris:artUrl"),
                        QString::fromStdString(FileUrlOfPath(tags.artPath)));
    // An entry without a path (its index was missing) names no file. A play list may name a
    // song relative to the folder the jukebox runs in, as the engine then finds it.
    if (!song.path.empty()) {
        const std::string path = song.path.front() == '/'
                                     ? song.path
                                     : TextToPath(QDir::currentPath()) + "/" + song.path;
        metadata.insert(QStringLiteral("xesam:url"), QString::fromStdString(FileUrlOfPath(path)));
    }
    if (nLengthUs > 0)
        metadata.insert(QStringLiteral("mpris:length"), QVariant::fromValue(qlonglong(nLengthUs)));
    return metadata;
}

bool CMprisPlayerAdaptor::CanGoNext() const
{
    return m_jukebox.CanPlayNext();
}

bool CMprisPlayerAdaptor::CanPlay() const
{
    // PlayPause does something whenever the power button is enabled, and while on (it stops).
    // Clients read CanPlay as whether the player can be controlled at all (playerctl shows no
    // metadata of a player that cannot play), so it stays true while on too, also for a song
    // dropped on an empty jukebox, whose power button stays disabled.
    return m_jukebox.CanTurnOnOff() || m_jukebox.IsOn();
}

void CMprisPlayerAdaptor::Next()
{
    m_jukebox.PressPlayNext();
}

void CMprisPlayerAdaptor::PlayPause()
{
    m_jukebox.PressPlayPause();
}

void CMprisPlayerAdaptor::Stop()
{
    m_jukebox.PressPause();
}

void CMprisPlayerAdaptor::Play()
{
    m_jukebox.PressPlay();
}

bool CMprisPlayerAdaptor::CanPause() const
{
    // Pause turns the jukebox off whenever it is on, the power button's state aside.
    return m_jukebox.IsOn();
}

void CMprisPlayerAdaptor::Pause()
{
    m_jukebox.PressPause();
}

void CMprisPlayerAdaptor::OpenUri(const QString& uri, const QDBusMessage& message)
{
    const std::string path = LocalPathOfUri(uri);
    if (path.empty()) {
        m_bus.send(message.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("The jukebox opens only file:// URIs of local files: %1").arg(uri)));
        return;
    }
    m_jukebox.PostOpenFile(path);
}

void CMprisPlayerAdaptor::OnJukeboxChanged()
{
    QVariantMap changed;
    // A song that goes on after the power-off command ends without the controller changing:
    // the one-second look sees it.
    const bool bSounds = m_jukebox.SongSounds();
    if (bSounds != m_bLastSounding) {
        m_bLastSounding = bSounds;
        changed.insert(QStringLiteral("PlaybackStatus"), PlaybackStatus());
    }
    const CNowPlaying& song = m_jukebox.NowPlaying();
    const std::int64_t nLengthUs = m_jukebox.SongClock().nLengthUs;
    CSongTags tags = m_jukebox.SongTags();
    if (song != m_lastSong || nLengthUs != m_nLastLengthUs || tags != m_lastTags) {
        m_lastSong = song;
        m_nLastLengthUs = nLengthUs;
        changed.insert(QStringLiteral("Metadata"), MetadataOf(song, nLengthUs, tags));
        m_lastTags = std::move(tags);
    }
    const bool bCanGoNext = m_jukebox.CanPlayNext();
    if (bCanGoNext != m_bLastCanGoNext) {
        m_bLastCanGoNext = bCanGoNext;
        changed.insert(QStringLiteral("CanGoNext"), bCanGoNext);
    }
    const bool bCanPlay = CanPlay();
    if (bCanPlay != m_bLastCanPlay) {
        m_bLastCanPlay = bCanPlay;
        changed.insert(QStringLiteral("CanPlay"), bCanPlay);
    }
    const bool bCanPause = CanPause();
    if (bCanPause != m_bLastCanPause) {
        m_bLastCanPause = bCanPause;
        changed.insert(QStringLiteral("CanPause"), bCanPause);
    }
    const double dVolume = m_jukebox.Volume();
    if (dVolume != m_dLastVolume) {
        m_dLastVolume = dVolume;
        changed.insert(QStringLiteral("Volume"), dVolume);
    }
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kMprisObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    m_bus.send(signal);
}
