#pragma once

#include "shell/jukeboxremote.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

// The desktop's view of a media player (MPRIS 2), the part about the program: its name, its
// menu entry, Raise and Quit.
class CMprisRootAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMprisRootAdaptor)
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool CanSetFullscreen READ CanSetFullscreen)
    Q_PROPERTY(bool Fullscreen READ Fullscreen)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

public:
    CMprisRootAdaptor(QObject* object, CJukeboxRemote& jukebox);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool CanSetFullscreen() const { return false; }
    bool Fullscreen() const { return false; }
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const;
    // What OpenUri and the menu entry's "Open with" take: local MP3 files.
    QStringList SupportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList SupportedMimeTypes() const { return {QStringLiteral("audio/mpeg")}; }

public slots:
    void Raise();
    // Closes the window the way its close box does, so the settings are saved.
    void Quit();

private:
    CJukeboxRemote& m_jukebox;
};

// The player part of MPRIS 2: the jukebox's power as Playing/Stopped, the song its title
// names, and Play, Stop, PlayPause and Next as presses of its buttons. Every change of these
// is announced with PropertiesChanged, also the ones that happen by themselves.
class CMprisPlayerAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMprisPlayerAdaptor)
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)

public:
    CMprisPlayerAdaptor(QObject* object, CJukeboxRemote& jukebox, const QDBusConnection& bus);

    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    bool CanGoNext() const;
    bool CanPlay() const;
    // The jukebox has no rate of its own: it stays 1 and a client's setting is ignored.
    double Rate() const { return 1.0; }
    void SetRate(double) {}
    // The songs' volume; a client's setting is clamped to 0..1, kept, and announced.
    double Volume() const { return m_jukebox.Volume(); }
    void SetVolume(double dVolume) { m_jukebox.SetVolume(dVolume); }
    // Microseconds from the start of the song that sounds; 0 when none does. No seeking.
    qlonglong Position() const { return m_jukebox.SongClock().nPositionUs; }
    bool CanGoPrevious() const { return false; }
    // The jukebox has no pause: Pause is Turn Off, possible while on.
    bool CanPause() const;
    bool CanSeek() const { return false; }
    bool CanControl() const { return true; }

    // The metadata of a song as the desktop is shown it: what its file says of itself where it
    // says it, else the name the title gives; empty when no song is named.
    static QVariantMap MetadataOf(const CNowPlaying& song, std::int64_t nLengthUs = -1,
                                  const CSongTags& tags = {});

public slots:
    void Next();
    void Previous() {}
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    // A file:// URI plays the file as a drop of it on the window does; any other URI, or one
    // that names no local file, is refused with an error and nothing happens.
    void OpenUri(const QString& uri, const QDBusMessage& message);

signals:
    void Seeked(qlonglong position);

private:
    // Compares what is shown now with what was last announced and announces the difference.
    void OnJukeboxChanged();

    CJukeboxRemote& m_jukebox;
    QDBusConnection m_bus;
    bool m_bLastSounding = false;
    bool m_bLastCanGoNext = false;
    bool m_bLastCanPlay = false;
    bool m_bLastCanPause = false;
    std::int64_t m_nLastLengthUs = -1;
    CSongTags m_lastTags;
    double m_dLastVolume = 1.0;
    // The length of a song and its tags are known a moment after it starts: looked at every
    // second.
    QTimer m_lengthWatch;
    CNowPlaying m_lastSong;
};
