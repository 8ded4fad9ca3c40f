#pragma once

#include "shell/jukeboxremote.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QStringList>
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
    QStringList SupportedUriSchemes() const { return {}; }
    QStringList SupportedMimeTypes() const { return {}; }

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
    // The jukebox has no rate, volume or position of its own: these stay fixed and a client's
    // setting is ignored.
    double Rate() const { return 1.0; }
    void SetRate(double) {}
    double Volume() const { return 1.0; }
    void SetVolume(double) {}
    qlonglong Position() const { return 0; }
    bool CanGoPrevious() const { return false; }
    bool CanPause() const { return false; }
    bool CanSeek() const { return false; }
    bool CanControl() const { return true; }

    // The metadata of a song as the desktop is shown it; empty when no song is named.
    static QVariantMap MetadataOf(const CNowPlaying& song);

public slots:
    void Next();
    void Previous() {}
    void Pause() {}
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {}

signals:
    void Seeked(qlonglong position);

private:
    // Compares what is shown now with what was last announced and announces the difference.
    void OnJukeboxChanged();

    CJukeboxRemote& m_jukebox;
    QDBusConnection m_bus;
    bool m_bLastOn = false;
    bool m_bLastCanGoNext = false;
    bool m_bLastCanPlay = false;
    CNowPlaying m_lastSong;
};
