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

// The player part of MPRIS 2: whether a song sounds (Playing), is held by its output (Paused) or
// not (Stopped), the song the jukebox's title names with what its file says of itself, and
// Play, Stop, PlayPause and Next as presses of its buttons. All of it is read from the jukebox's
// controller, which hears it from the engine: nothing is polled. Each of the controller's
// signals is announced with PropertiesChanged as it comes, also those of changes that happen by
// themselves; the controller tells of a new song once it has settled (see
// CJukeboxController::SongAnnounced), so it is announced once, with its tags.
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
    // The songs' volume; a client's setting is clamped to 0..1, kept, and announced; one that
    // is no number (NaN, an infinity) changes nothing.
    double Volume() const { return m_jukebox.Volume(); }
    void SetVolume(double dVolume) { m_jukebox.SetVolume(dVolume); }
    // Microseconds from the start of the song that sounds; 0 when none does. No seeking.
    qlonglong Position() const { return m_jukebox.PositionUs(); }
    bool CanGoPrevious() const { return false; }
    // The jukebox has no pause: Pause is Turn Off, possible while on.
    bool CanPause() const;
    bool CanSeek() const { return false; }
    bool CanControl() const { return true; }

    // The metadata of a song as the desktop is shown it: what its file says of itself (the
    // engine's report) where it says it, else its file's name without the extension; the file
    // as the player got it; empty when no song is named.
    static QVariantMap MetadataOf(const CNowPlaying& song, const CSongReport& report);

public slots:
    void Next();
    void Previous() {}
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    // A file:// URI of a regular MP3 file (the drop's test: "MP3" in its upper-cased path) plays
    // the file as a drop of it on the window does; anything else (another URI, a file of
    // another kind, a folder, a missing file, a file on a mount that does not answer within a
    // second) is refused with InvalidArgs and nothing happens. The file is looked at on a
    // thread of its own: the answer comes once it has been.
    void OpenUri(const QString& uri, const QDBusMessage& message);

signals:
    void Seeked(qlonglong position);

private:
    // What changed, announced as the controller says it. CanPlay is whether the power button can
    // be pressed or the jukebox is on: it changes with the one while the other is false.
    void OnPowerChanged(bool bOn);
    void OnCanTurnOnOffChanged(bool bCan);
    void OnCanPlayNextChanged(bool bCan);
    void OnVolumeChanged(double dVolume);
    void OnSoundChanged(CSongReport::ESound eSound);
    void OnSongAnnounced(const CNowPlaying& song, const CSongReport& report);
    // The window comes or goes: what differs from a jukebox without its window is announced, as
    // the window's when it comes, as the one without it when it goes.
    void OnWindowAttached();
    void OnWindowDetaching();
    QVariantMap DifferencesFromNoWindow(bool bWithWindow) const;
    void Announce(const QVariantMap& changed);

    CJukeboxRemote& m_jukebox;
    QDBusConnection m_bus;
};
