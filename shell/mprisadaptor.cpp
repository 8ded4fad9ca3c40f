#include "shell/mprisadaptor.h"

#include "app/pathtext.h"
#include "shell/sessionbus.h"
#include "support/productname.h"

#include "library/songpaths.h"
#include "protocol/songtags.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QPointer>
#include <QTimer>

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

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

namespace {

// The title of a song whose file names none: the file's name without its extension, as text
// (bytes that are not UTF-8 and control characters replaced).
QString TitleOfFile(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return QString::fromStdString(CleanTagText(name));
}

QString StatusOf(CSongReport::ESound eSound)
{
    switch (eSound) {
    case CSongReport::ESound::kSounding:
        return QStringLiteral("Playing");
    case CSongReport::ESound::kHeld:
        return QStringLiteral("Paused");
    case CSongReport::ESound::kSilent:
        break;
    }
    return QStringLiteral("Stopped");
}

// The answer to an OpenUri, given once the file has been looked at off the user-interface
// thread, or once the look has taken too long (a mount that does not answer).
constexpr std::chrono::milliseconds kOpenUriLookBound{1000};

} // namespace

CMprisPlayerAdaptor::CMprisPlayerAdaptor(QObject* object, CJukeboxRemote& jukebox,
                                         const QDBusConnection& bus)
    : QDBusAbstractAdaptor(object), m_jukebox(jukebox), m_bus(bus)
{
    using C = CMprisPlayerAdaptor;
    using R = CJukeboxRemote;
    connect(&m_jukebox, &R::PowerChanged, this, &C::OnPowerChanged);
    connect(&m_jukebox, &R::CanTurnOnOffChanged, this, &C::OnCanTurnOnOffChanged);
    connect(&m_jukebox, &R::CanPlayNextChanged, this, &C::OnCanPlayNextChanged);
    connect(&m_jukebox, &R::VolumeChanged, this, &C::OnVolumeChanged);
    connect(&m_jukebox, &R::SoundChanged, this, &C::OnSoundChanged);
    connect(&m_jukebox, &R::SongAnnounced, this, &C::OnSongAnnounced);
    connect(&m_jukebox, &R::WindowAttached, this, &C::OnWindowAttached);
    connect(&m_jukebox, &R::WindowDetaching, this, &C::OnWindowDetaching);
}

QString CMprisPlayerAdaptor::PlaybackStatus() const
{
    return StatusOf(m_jukebox.SongReport().Sound());
}

QVariantMap CMprisPlayerAdaptor::Metadata() const
{
    return MetadataOf(m_jukebox.NowPlaying(), m_jukebox.SongReport());
}

QVariantMap CMprisPlayerAdaptor::MetadataOf(const CNowPlaying& song, const CSongReport& report)
{
    QVariantMap metadata;
    if (!song.bNamed)
        return metadata;
    const CSongTags& tags = report.tags;
    metadata.insert(
        QStringLiteral("mpris:trackid"),
        QVariant::fromValue(QDBusObjectPath(
            QStringLiteral("%1/Song/%2").arg(QLatin1String(kJukeboxObjectPath)).arg(song.nStart))));
    metadata.insert(QStringLiteral("xesam:title"),
                    tags.title.empty() ? TitleOfFile(report.path.empty() ? song.path : report.path)
                                       : QString::fromStdString(tags.title));
    if (!tags.artists.empty()) {
        QStringList artists;
        for (const std::string& artist : tags.artists)
            artists.append(QString::fromStdString(artist));
        metadata.insert(QStringLiteral("xesam:artist"), artists);
    }
    if (!tags.album.empty())
        metadata.insert(QStringLiteral("xesam:album"), QString::fromStdString(tags.album));
    if (tags.nTrackNumber > 0 && tags.nTrackNumber <= std::uint32_t(INT32_MAX))
        metadata.insert(QStringLiteral("xesam:trackNumber"), int(tags.nTrackNumber));
    if (!tags.artPath.empty())
        metadata.insert(QStringLiteral("mpris:artUrl"),
                        QString::fromStdString(FileUrlOfPath(tags.artPath)));
    // The file as the player got it, made absolute once by the engine; an entry without a path
    // (its index was missing) names no file.
    if (!report.path.empty())
        metadata.insert(QStringLiteral("xesam:url"),
                        QString::fromStdString(FileUrlOfPath(report.path)));
    if (report.nLengthUs > 0)
        metadata.insert(QStringLiteral("mpris:length"),
                        QVariant::fromValue(qlonglong(report.nLengthUs)));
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
    const auto refusal = [uri](const QDBusMessage& call, const char* why) {
        return call.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("The jukebox opens only local MP3 files: %1 (%2)")
                .arg(uri, QString::fromLatin1(why)));
    };
    const std::string path = LocalPathOfUri(uri);
    if (path.empty()) {
        m_bus.send(refusal(message, "not a file:// URI of this computer"));
        return;
    }
    // The drop's own test.
    if (!ContainsMp3(UpperCaseAscii(path))) {
        m_bus.send(refusal(message, "not an MP3 file"));
        return;
    }
    // Whether it is a regular file is looked at on a thread of its own, which a hung mount may
    // hold for ever; the caller hears back once the look is done or its bound has passed,
    // whichever comes first.
    message.setDelayedReply(true);
    struct CLook
    {
        std::mutex mutex;
        bool bAnswered = false;
        bool bLooked = false;
        bool bRegular = false;
    };
    auto look = std::make_shared<CLook>();
    QPointer<CMprisPlayerAdaptor> self(this);
    const auto answer = [self, look, message, path, refusal] {
        bool bRegular = false;
        {
            const std::lock_guard<std::mutex> lock(look->mutex);
            if (std::exchange(look->bAnswered, true))
                return;
            bRegular = look->bLooked && look->bRegular;
        }
        if (!self)
            return;
        if (!bRegular) {
            self->m_bus.send(refusal(message, "not a regular file that can be read now"));
            return;
        }
        self->m_bus.send(message.createReply());
        self->m_jukebox.PostOpenFile(path);
    };
    std::thread([look, path, self, answer] {
        struct stat info = {};
        const bool bRegular = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        {
            const std::lock_guard<std::mutex> lock(look->mutex);
            look->bLooked = true;
            look->bRegular = bRegular;
        }
        QMetaObject::invokeMethod(self, answer, Qt::QueuedConnection);
    }).detach();
    QTimer::singleShot(kOpenUriLookBound, this, answer);
}

void CMprisPlayerAdaptor::OnPowerChanged(bool bOn)
{
    QVariantMap changed{{QStringLiteral("CanPause"), bOn}};
    if (!m_jukebox.CanTurnOnOff())
        changed.insert(QStringLiteral("CanPlay"), bOn);
    Announce(changed);
}

void CMprisPlayerAdaptor::OnCanTurnOnOffChanged(bool bCan)
{
    if (!m_jukebox.IsOn())
        Announce({{QStringLiteral("CanPlay"), bCan}});
}

void CMprisPlayerAdaptor::OnCanPlayNextChanged(bool bCan)
{
    Announce({{QStringLiteral("CanGoNext"), bCan}});
}

void CMprisPlayerAdaptor::OnVolumeChanged(double dVolume)
{
    Announce({{QStringLiteral("Volume"), dVolume}});
}

void CMprisPlayerAdaptor::OnSoundChanged(CSongReport::ESound eSound)
{
    Announce({{QStringLiteral("PlaybackStatus"), StatusOf(eSound)}});
}

void CMprisPlayerAdaptor::OnSongAnnounced(const CNowPlaying& song, const CSongReport& report)
{
    Announce({{QStringLiteral("Metadata"), MetadataOf(song, report)}});
}

void CMprisPlayerAdaptor::OnWindowAttached()
{
    Announce(DifferencesFromNoWindow(true));
}

void CMprisPlayerAdaptor::OnWindowDetaching()
{
    Announce(DifferencesFromNoWindow(false));
}

QVariantMap CMprisPlayerAdaptor::DifferencesFromNoWindow(bool bWithWindow) const
{
    // Without its window the jukebox is off, nothing sounds, no song is named, nothing can be
    // pressed, and the volume is full.
    QVariantMap changed;
    const auto differs = [&changed, bWithWindow](const char* szName, const QVariant& value,
                                                 const QVariant& without) {
        if (value != without)
            changed.insert(QLatin1String(szName), bWithWindow ? value : without);
    };
    differs("PlaybackStatus", PlaybackStatus(), StatusOf(CSongReport::ESound::kSilent));
    // The song the desktop was told of, or is told of now.
    if (m_jukebox.IsSongAnnounced() && (!bWithWindow || m_jukebox.IsSongSettled()))
        changed.insert(QStringLiteral("Metadata"), bWithWindow ? Metadata() : QVariantMap());
    differs("CanGoNext", CanGoNext(), false);
    differs("CanPlay", CanPlay(), false);
    differs("CanPause", CanPause(), false);
    differs("Volume", Volume(), 1.0);
    return changed;
}

void CMprisPlayerAdaptor::Announce(const QVariantMap& changed)
{
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kMprisObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    m_bus.send(signal);
}
