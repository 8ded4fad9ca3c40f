#include "shell/mprisadaptor.h"

#include "app/pathtext.h"
#include "library/productname.h"
#include "shell/sessionbus.h"

#include <QDBusMessage>
#include <QUrl>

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
    : QDBusAbstractAdaptor(object), m_jukebox(jukebox), m_bus(bus), m_bLastOn(jukebox.IsOn()),
      m_bLastCanGoNext(jukebox.CanPlayNext()), m_bLastCanPlay(jukebox.CanTurnOnOff()),
      m_lastSong(jukebox.NowPlaying())
{
    connect(&m_jukebox, &CJukeboxRemote::Changed, this, &CMprisPlayerAdaptor::OnJukeboxChanged);
}

QString CMprisPlayerAdaptor::PlaybackStatus() const
{
    return m_jukebox.IsOn() ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

QVariantMap CMprisPlayerAdaptor::Metadata() const
{
    return MetadataOf(m_jukebox.NowPlaying());
}

QVariantMap CMprisPlayerAdaptor::MetadataOf(const CNowPlaying& song)
{
    QVariantMap metadata;
    if (!song.bNamed)
        return metadata;
    metadata.insert(
        QStringLiteral("mpris:trackid"),
        QVariant::fromValue(QDBusObjectPath(
            QStringLiteral("%1/Song/%2").arg(QLatin1String(kJukeboxObjectPath)).arg(song.nStart))));
    metadata.insert(QStringLiteral("xesam:title"), PathToText(song.title));
    // An entry without a path (its index was missing) names no file.
    if (!song.path.empty())
        metadata.insert(QStringLiteral("xesam:url"),
                        QString::fromUtf8(QUrl::fromLocalFile(PathToText(song.path)).toEncoded()));
    return metadata;
}

bool CMprisPlayerAdaptor::CanGoNext() const
{
    return m_jukebox.CanPlayNext();
}

bool CMprisPlayerAdaptor::CanPlay() const
{
    return m_jukebox.CanTurnOnOff();
}

void CMprisPlayerAdaptor::Next()
{
    m_jukebox.PressPlayNext();
}

void CMprisPlayerAdaptor::PlayPause()
{
    m_jukebox.PressPower();
}

void CMprisPlayerAdaptor::Stop()
{
    if (m_jukebox.IsOn())
        m_jukebox.PressPower();
}

void CMprisPlayerAdaptor::Play()
{
    if (!m_jukebox.IsOn())
        m_jukebox.PressPower();
}

void CMprisPlayerAdaptor::OnJukeboxChanged()
{
    QVariantMap changed;
    const bool bOn = m_jukebox.IsOn();
    if (bOn != m_bLastOn) {
        m_bLastOn = bOn;
        changed.insert(QStringLiteral("PlaybackStatus"), PlaybackStatus());
    }
    const CNowPlaying& song = m_jukebox.NowPlaying();
    if (song != m_lastSong) {
        m_lastSong = song;
        changed.insert(QStringLiteral("Metadata"), MetadataOf(song));
    }
    const bool bCanGoNext = m_jukebox.CanPlayNext();
    if (bCanGoNext != m_bLastCanGoNext) {
        m_bLastCanGoNext = bCanGoNext;
        changed.insert(QStringLiteral("CanGoNext"), bCanGoNext);
    }
    const bool bCanPlay = m_jukebox.CanTurnOnOff();
    if (bCanPlay != m_bLastCanPlay) {
        m_bLastCanPlay = bCanPlay;
        changed.insert(QStringLiteral("CanPlay"), bCanPlay);
    }
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kMprisObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    m_bus.send(signal);
}
