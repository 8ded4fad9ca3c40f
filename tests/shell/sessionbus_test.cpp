// The jukebox window's session-bus interfaces, seen by another connection on a private bus
// (the suite runs under dbus-run-session): its own command interface and MPRIS 2.
#include "app/appstate.h"
#include "app/pathtext.h"
#include "app/settingsstore.h"
#include "app/skinbutton.h"
#include "app/songvolume.h"
#include "app/startupidentity.h"
#include "library/songlist.h"
#include "shell/applicationadaptor.h"
#include "shell/jukeboxremote.h"
#include "shell/mprisadaptor.h"
#include "shell/sendcommand.h"
#include "shell/sessionbus.h"
#include "tests/common/workingfolder.h"
#include "tests/fakes/recordingfakes.h"
#include "ui/jukebox/jukeboxdlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace {

const QString kAppName = QStringLiteral("tavoro-bus-test");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Collects the PropertiesChanged signals of the player interface.
class CPropertiesRecorder final : public QObject
{
    Q_OBJECT

public:
    std::vector<QVariantMap> m_changes;

public slots:
    void OnPropertiesChanged(const QDBusMessage& message)
    {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() != 3 || arguments.at(0).toString() != kPlayer)
            return;
        m_changes.push_back(qdbus_cast<QVariantMap>(arguments.at(1)));
    }
};

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

QVariantMap MetadataValue(const QVariant& value)
{
    return qdbus_cast<QVariantMap>(value);
}

class SessionBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
            << "run this suite under dbus-run-session";
        m_inFolder.emplace(QFile::encodeName(m_folder.path()).toStdString());
        ASSERT_TRUE(m_inFolder->Entered());
        for (const char* name : {"Alpha.mp3", "Beta.mp3", "Gamma.mp3"}) {
            QFile file(m_folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QFile::remove(SettingsFile());
        g_songList.ClearSongList();
    }
    void TearDown() override
    {
        m_bus.reset();
        m_remote.reset();
        m_dlg.reset();
        m_inFolder.reset();
        QFile::remove(SettingsFile());
    }
    static QString SettingsFile()
    {
        return CSettingsStore(QStringLiteral("Quorvel"), kAppName).FileName();
    }

    // Opens the jukebox window on the songs of the folder and puts it on the bus; a second
    // connection listens to the player's PropertiesChanged.
    CJukeboxDlg& Open()
    {
        m_store = std::make_unique<CSettingsStore>(QStringLiteral("Quorvel"), kAppName);
        CJukeboxDlgWindows windows;
        windows.runLanguagePicker = [this] { ++m_nPickerRuns; };
        windows.runPlayListEditor = [this] {
            if (m_editorAction)
                m_editorAction();
        };
        m_dlg = std::make_unique<CJukeboxDlg>(m_app, *m_store, m_songs, m_fakeEngine, m_sounds,
                                              std::move(windows));
        m_dlg->show();
        const bool bOnTheBus = m_bus != nullptr;
        if (!bOnTheBus)
            m_remote = std::make_unique<CJukeboxRemote>();
        m_remote->AttachWindow(*m_dlg);
        if (!bOnTheBus)
            TakeNames();
        return *m_dlg;
    }
    // Puts the jukebox on the bus, with or without its window, as the program does when it
    // starts; a second connection listens to the player's PropertiesChanged.
    CSessionBusInterfaces::EClaim TakeNames()
    {
        if (!m_remote)
            m_remote = std::make_unique<CJukeboxRemote>();
        m_bus = std::make_unique<CSessionBusInterfaces>(*m_remote);
        // The only form of subscription Qt D-Bus offers is a slot named by its signature.
        EXPECT_TRUE(m_client.connect(QString(), QStringLiteral("/org/mpris/MediaPlayer2"),
                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                     QStringLiteral("PropertiesChanged"), &m_recorder,
                                     SLOT(OnPropertiesChanged(QDBusMessage))));
        return m_bus->Claim();
    }

    QDBusMessage Call(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QList<QVariant>& arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
        call.setArguments(arguments);
        // The jukebox answers on this thread: keep its events flowing while waiting.
        return m_client.call(call, QDBus::BlockWithGui, 5000);
    }
    QDBusMessage Player(const QString& method, const QList<QVariant>& arguments = {})
    {
        return Call(kMprisBusName, kMprisObjectPath, kPlayer, method, arguments);
    }
    QDBusMessage Command(const QString& method, const QList<QVariant>& arguments = {})
    {
        return Call(kJukeboxBusName, kJukeboxObjectPath, kJukeboxInterface, method, arguments);
    }
    QDBusMessage Application(const QString& method, const QList<QVariant>& arguments = {})
    {
        return Call(kJukeboxBusName, kJukeboxObjectPath,
                    QStringLiteral("org.freedesktop.Application"), method, arguments);
    }
    QString SongUrlOf(const char* name) const
    {
        return QUrl::fromLocalFile(m_folder.filePath(QString::fromLatin1(name))).toString();
    }
    std::string SongPathOf(const char* name) const
    {
        return QFile::encodeName(m_folder.filePath(QString::fromLatin1(name))).toStdString();
    }
    QDBusMessage SetProperty(const QString& interface, const QString& name, const QVariant& value)
    {
        return Call(kMprisBusName, kMprisObjectPath,
                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                    {interface, name, QVariant::fromValue(QDBusVariant(value))});
    }
    QVariant Property(const QString& interface, const QString& name)
    {
        const QDBusMessage reply =
            Call(kMprisBusName, kMprisObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("Get"), {interface, name});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        if (reply.arguments().isEmpty())
            return QVariant();
        return reply.arguments().at(0).value<QDBusVariant>().variant();
    }
    // Whether the property has been announced since its last announcement looked at: a call
    // answered first makes sure every announcement made before it has arrived.
    bool AnnouncedSince(const QString& name)
    {
        Property(kPlayer, QStringLiteral("PlaybackStatus"));
        return std::any_of(m_recorder.m_changes.begin(), m_recorder.m_changes.end(),
                           [&name](const QVariantMap& change) { return change.contains(name); });
    }
    // Waits for the earliest announcement of the property not yet looked at, and gives its
    // value.
    QVariant Announced(const QString& name)
    {
        QVariant value;
        WaitFor([&] {
            for (auto it = m_recorder.m_changes.begin(); it != m_recorder.m_changes.end(); ++it) {
                if (it->contains(name)) {
                    value = it->take(name);
                    if (it->isEmpty())
                        m_recorder.m_changes.erase(it);
                    return true;
                }
            }
            return false;
        });
        return value;
    }
    // The song of play-order place k, as the window shows it, and its file.
    QString SongTitle(int k) const
    {
        return QString::fromStdString(m_songs.FindSongByIndex(k).title).chopped(4);
    }
    QString SongUrl(int k) const
    {
        return QUrl::fromLocalFile(QString::fromStdString(m_songs.FindSongByIndex(k).path))
            .toString();
    }
    bool Played(const std::string& sound) const
    {
        return std::find(m_sounds.m_played.begin(), m_sounds.m_played.end(), sound) !=
               m_sounds.m_played.end();
    }

    QTemporaryDir m_folder;
    std::optional<CWorkingFolder> m_inFolder;
    CAppState m_app;
    CSongList m_songs;
    CFakeEngine m_fakeEngine;
    CRecordingSounds m_sounds;
    int m_nPickerRuns = 0;
    std::function<void()> m_editorAction;
    std::unique_ptr<CSettingsStore> m_store;
    std::unique_ptr<CJukeboxDlg> m_dlg;
    std::unique_ptr<CJukeboxRemote> m_remote;
    std::unique_ptr<CSessionBusInterfaces> m_bus;
    QDBusConnection m_client =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("test-client"));
    CPropertiesRecorder m_recorder;
};

TEST_F(SessionBusTest, TheWindowHoldsItsNamesAndDescribesItselfWhileOff)
{
    Open();
    EXPECT_TRUE(m_bus->OwnedNames().contains(kJukeboxBusName));
    EXPECT_TRUE(m_bus->OwnedNames().contains(kMprisBusName));
    const QString root = QStringLiteral("org.mpris.MediaPlayer2");
    EXPECT_EQ(Property(root, "Identity").toString(), "The Tavoro Jukebox");
    EXPECT_EQ(Property(root, "DesktopEntry").toString(), "com.quorvel.TavoroJukebox");
    EXPECT_TRUE(Property(root, "CanQuit").toBool());
    EXPECT_TRUE(Property(root, "CanRaise").toBool());
    EXPECT_FALSE(Property(root, "HasTrackList").toBool());
    EXPECT_FALSE(Property(root, "CanSetFullscreen").toBool());
    EXPECT_EQ(Property(kPlayer, "PlaybackStatus").toString(), "Stopped");
    EXPECT_TRUE(MetadataValue(Property(kPlayer, "Metadata")).isEmpty());
    EXPECT_FALSE(Property(kPlayer, "CanGoNext").toBool());
    EXPECT_TRUE(Property(kPlayer, "CanPlay").toBool());
    EXPECT_FALSE(Property(kPlayer, "CanGoPrevious").toBool());
    EXPECT_FALSE(Property(kPlayer, "CanPause").toBool());
    EXPECT_FALSE(Property(kPlayer, "CanSeek").toBool());
    EXPECT_TRUE(Property(kPlayer, "CanControl").toBool());

    // Gone with the window.
    m_bus.reset();
    const QStringList names = m_client.interface()->registeredServiceNames().value();
    EXPECT_FALSE(names.contains(kJukeboxBusName));
    EXPECT_FALSE(names.contains(kMprisBusName));
}

TEST_F(SessionBusTest, PlayNextAndStopAreClicksOnTheButtonsWithTheirSounds)
{
    CJukeboxDlg& dlg = Open();

    ASSERT_EQ(Player("Play").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(Played("TurnOn"));
    EXPECT_EQ(dlg.Button(CJukeboxDlg::kTurnOn)->Caption(), "TurnOff");
    EXPECT_EQ(dlg.windowTitle(), SongTitle(0) + " - The Tavoro Jukebox");
    // Playing once the song sounds.
    EXPECT_EQ(Property(kPlayer, "PlaybackStatus").toString(), "Stopped");
    m_fakeEngine.Sound();
    EXPECT_EQ(Announced("PlaybackStatus").toString(), "Playing");
    EXPECT_TRUE(Announced("CanGoNext").toBool());
    const QVariantMap first = MetadataValue(Announced("Metadata"));
    EXPECT_EQ(first.value("xesam:title").toString(), SongTitle(0));
    EXPECT_EQ(first.value("xesam:url").toString(), SongUrl(0));
    EXPECT_TRUE(first.value("mpris:trackid")
                    .value<QDBusObjectPath>()
                    .path()
                    .startsWith("/com/quorvel/TavoroJukebox/Song/"));

    // Pause is Turn Off: possible while on.
    EXPECT_TRUE(Announced("CanPause").toBool());
    EXPECT_TRUE(Property(kPlayer, "CanPlay").toBool());
    // Play while on changes nothing.
    m_sounds.m_played.clear();
    ASSERT_EQ(Player("Play").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(m_sounds.m_played.empty());

    ASSERT_EQ(Player("Next").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(Played("CHANGESTATION"));
    EXPECT_EQ(dlg.windowTitle(), SongTitle(1) + " - The Tavoro Jukebox");
    m_fakeEngine.Sound();
    const QVariantMap second = MetadataValue(Announced("Metadata"));
    EXPECT_EQ(second.value("xesam:title").toString(), SongTitle(1));
    EXPECT_EQ(second.value("xesam:url").toString(), SongUrl(1));

    ASSERT_EQ(Player("Stop").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(Played("TurnOff"));
    EXPECT_EQ(dlg.Button(CJukeboxDlg::kTurnOn)->Caption(), "TurnOn");
    EXPECT_EQ(dlg.windowTitle(), "The Tavoro Jukebox");
    EXPECT_EQ(Announced("PlaybackStatus").toString(), "Stopped");
    EXPECT_FALSE(Announced("CanGoNext").toBool());
    EXPECT_TRUE(MetadataValue(Announced("Metadata")).isEmpty());

    // Stop and Next while off change nothing: the buttons would not either.
    m_sounds.m_played.clear();
    ASSERT_EQ(Player("Stop").type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(Player("Next").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(m_sounds.m_played.empty());
    EXPECT_FALSE(dlg.Controller().IsOn());

    ASSERT_EQ(Player("PlayPause").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(dlg.Controller().IsOn());
    m_fakeEngine.Sound();
    EXPECT_EQ(Property(kPlayer, "PlaybackStatus").toString(), "Playing");
    ASSERT_EQ(Player("PlayPause").type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(dlg.Controller().IsOn());

    // Pause turns the jukebox off, and does nothing while it is off.
    ASSERT_EQ(Player("Play").type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(Player("Pause").type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(dlg.Controller().IsOn());
    m_sounds.m_played.clear();
    ASSERT_EQ(Player("Pause").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(m_sounds.m_played.empty());
}

TEST_F(SessionBusTest, ChangesThatHappenByThemselvesAreAnnounced)
{
    CJukeboxDlg& dlg = Open();
    ASSERT_EQ(Player("Play").type(), QDBusMessage::ReplyMessage);
    m_fakeEngine.Sound();
    EXPECT_EQ(Announced("PlaybackStatus").toString(), "Playing");
    const QString firstTrack =
        MetadataValue(Announced("Metadata")).value("mpris:trackid").value<QDBusObjectPath>().path();

    // The song ends and the next tick moves on.
    m_fakeEngine.EndSong();
    EXPECT_EQ(Announced("PlaybackStatus").toString(), "Stopped") << "between two songs";
    dlg.OnTimer();
    m_fakeEngine.Sound();
    const QVariantMap second = MetadataValue(Announced("Metadata"));
    EXPECT_EQ(second.value("xesam:title").toString(), SongTitle(1));
    EXPECT_NE(second.value("mpris:trackid").value<QDBusObjectPath>().path(), firstTrack);

    // The editor empties the list: Play Next goes grey when it closes, and the next tick
    // after the song turns the jukebox off.
    // Signals arrive in order: everything announced before is in by now.
    m_recorder.m_changes.clear();
    m_editorAction = [this] { m_songs.ClearSongList(); };
    dlg.Button(CJukeboxDlg::kPlayList)->click();
    EXPECT_FALSE(Announced("CanGoNext").toBool());
    m_fakeEngine.EndSong();
    dlg.OnTimer();
    EXPECT_EQ(Announced("PlaybackStatus").toString(), "Stopped");
    EXPECT_TRUE(Played("TurnOff"));
}

TEST_F(SessionBusTest, ASongPlayedAgainIsANewTrack)
{
    CJukeboxDlg& dlg = Open();
    m_songs.ClearSongList();
    m_songs.AppendSong("Solo.mp3", m_folder.filePath("Alpha.mp3").toStdString());
    dlg.Controller().UpdateButtonStates();
    ASSERT_EQ(Player("Play").type(), QDBusMessage::ReplyMessage);
    m_fakeEngine.Sound();
    const QVariantMap first = MetadataValue(Announced("Metadata"));

    m_fakeEngine.EndSong();
    dlg.OnTimer();
    m_fakeEngine.Sound();
    const QVariantMap again = MetadataValue(Announced("Metadata"));
    // A song without a title tag is shown under its file's name.
    EXPECT_EQ(again.value("xesam:title").toString(), "Alpha");
    EXPECT_NE(again.value("mpris:trackid").value<QDBusObjectPath>().path(),
              first.value("mpris:trackid").value<QDBusObjectPath>().path());
}

struct CCommandCase
{
    const char* name;
    QString method;
    QList<QVariant> arguments;
};

class SystemCommandTest : public SessionBusTest, public ::testing::WithParamInterface<CCommandCase>
{
};

// 48 only clears the power flag: the song goes on under its title and the caption stays.
TEST_P(SystemCommandTest, PowerOffClearsOnlyThePowerFlag)
{
    CJukeboxDlg& dlg = Open();
    ASSERT_EQ(Player("Play").type(), QDBusMessage::ReplyMessage);
    m_fakeEngine.Sound();
    EXPECT_EQ(Announced("PlaybackStatus").toString(), "Playing");
    m_recorder.m_changes.clear();
    const int nStops = m_fakeEngine.m_nStops;

    ASSERT_EQ(Command(GetParam().method, GetParam().arguments).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(WaitFor([&] { return !dlg.Controller().IsOn(); }));
    // The song goes on, and so the desktop sees it play until it ends.
    EXPECT_FALSE(Announced("CanGoNext").toBool());
    EXPECT_EQ(Property(kPlayer, "PlaybackStatus").toString(), "Playing");
    EXPECT_EQ(dlg.Button(CJukeboxDlg::kTurnOn)->Caption(), "TurnOff");
    EXPECT_FALSE(dlg.Button(CJukeboxDlg::kPlayNext)->isEnabled());
    EXPECT_EQ(dlg.windowTitle(), SongTitle(0) + " - The Tavoro Jukebox");
    EXPECT_EQ(m_fakeEngine.m_nStops, nStops);
    EXPECT_TRUE(m_fakeEngine.IsSongPlaying());
    m_fakeEngine.EndSong();
    EXPECT_EQ(Announced("PlaybackStatus").toString(), "Stopped");
}

INSTANTIATE_TEST_SUITE_P(
    PowerOff, SystemCommandTest,
    ::testing::Values(CCommandCase{"SendCommand48", "SendCommand", {QVariant::fromValue(48u)}},
                      // The low four bits are not looked at.
                      CCommandCase{"SendCommand63", "SendCommand", {QVariant::fromValue(63u)}},
                      CCommandCase{"PowerOff", "PowerOff", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionBusTest, OtherCommandsReachTheWindowsHandler)
{
    CJukeboxDlg& dlg = Open();
    auto send = [this](uint nCommand) {
        return Command("SendCommand", {QVariant::fromValue(nCommand)}).type();
    };

    ASSERT_EQ(send(64), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(WaitFor([this] { return m_nPickerRuns == 1; }));
    ASSERT_EQ(Command("ChooseLanguage").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(WaitFor([this] { return m_nPickerRuns == 2; }));

    const bool bMale = dlg.IsMale();
    ASSERT_EQ(send(80 + 5), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(WaitFor([&] { return dlg.IsMale() != bMale; }));

    ASSERT_EQ(send(0xF030), QDBusMessage::ReplyMessage);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dlg.isMaximized());

    // A number the window does not know does nothing.
    ASSERT_EQ(send(4096), QDBusMessage::ReplyMessage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(m_nPickerRuns, 2);

    // Close, like the close box, saves the settings.
    ASSERT_EQ(send(0xF060), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(WaitFor([&] { return !dlg.isVisible(); }));
    QSettings stored(QSettings::NativeFormat, QSettings::UserScope, "Quorvel", kAppName);
    EXPECT_EQ(stored.value("Save/IsMale").toInt(), bMale ? 0 : 1);
}

TEST_F(SessionBusTest, QuitClosesAsTheCloseBoxDoes)
{
    CJukeboxDlg& dlg = Open();
    ASSERT_EQ(Call(kMprisBusName, kMprisObjectPath, "org.mpris.MediaPlayer2", "Quit").type(),
              QDBusMessage::ReplyMessage);
    EXPECT_TRUE(WaitFor([&] { return !dlg.isVisible(); }));
    QSettings stored(QSettings::NativeFormat, QSettings::UserScope, "Quorvel", kAppName);
    EXPECT_TRUE(stored.contains("Window/XPos"));
    EXPECT_TRUE(stored.contains("Window/AlwaysOnTop"));
}

// Position and mpris:length come from the engine through the controller: where the song stands
// is read when asked, 0 when nothing sounds; the length is announced when it becomes known, and
// then only when it changes by a second or more. No seeking.
TEST_F(SessionBusTest, PositionAndLengthComeFromTheEngineAndTheLengthIsAnnouncedOnce)
{
    Open();
    EXPECT_EQ(Property(kPlayer, "Position").toLongLong(), 0);
    EXPECT_FALSE(Property(kPlayer, "CanSeek").toBool());
    ASSERT_EQ(Player("Play").type(), QDBusMessage::ReplyMessage);
    m_fakeEngine.m_nPositionUs = 1500000;
    EXPECT_EQ(Property(kPlayer, "Position").toLongLong(), 0) << "nothing sounds yet";
    m_fakeEngine.Sound();
    EXPECT_FALSE(MetadataValue(Announced("Metadata")).contains("mpris:length"));
    EXPECT_EQ(Property(kPlayer, "Position").toLongLong(), 1500000);

    const auto withLength = [this](std::int64_t nLengthUs) {
        CSongReport song = m_fakeEngine.Report();
        song.nLengthUs = nLengthUs;
        m_fakeEngine.Tell(song);
    };
    withLength(215000000);
    EXPECT_EQ(MetadataValue(Announced("Metadata")).value("mpris:length").toLongLong(), 215000000);
    // An estimate that drifts by less than a second is not announced again; more is.
    withLength(215400000);
    withLength(214700000);
    EXPECT_FALSE(AnnouncedSince("Metadata"));
    withLength(216500000);
    EXPECT_EQ(MetadataValue(Announced("Metadata")).value("mpris:length").toLongLong(), 216500000);

    ASSERT_EQ(Player("Seek", {QVariant::fromValue(qlonglong(1000000))}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(Property(kPlayer, "Position").toLongLong(), 1500000);
    m_fakeEngine.EndSong();
    EXPECT_EQ(Property(kPlayer, "Position").toLongLong(), 0) << "nothing sounds after its end";
}

// A new song is announced once, when the engine says it sounds, with what its file says of
// itself (the player has read the tags by then); where the file names no title, the file's
// name without its extension. No song named, no metadata.
TEST_F(SessionBusTest, ANewSongIsAnnouncedOnceWithItsOwnTags)
{
    Open();
    ASSERT_EQ(Player("Play").type(), QDBusMessage::ReplyMessage);
    CSongReport song = m_fakeEngine.Report();
    song.tags.title = "Blue Mo\xc3\xb6n";
    song.tags.artists = {"The Tavoro Band", "Its Singer"};
    song.tags.album = "Night Songs";
    song.tags.nTrackNumber = 7;
    song.tags.artPath = "/home/me/.cache/tavoro-jukebox/art/a b#\xc3\xbc.png";
    m_fakeEngine.Tell(song);
    m_fakeEngine.Sound();
    const QVariantMap tagged = MetadataValue(Announced("Metadata"));
    EXPECT_EQ(tagged.value("xesam:title").toString(), QString::fromUtf8("Blue Mo\xc3\xb6n"));
    EXPECT_EQ(tagged.value("xesam:artist").toStringList(),
              (QStringList{"The Tavoro Band", "Its Singer"}));
    EXPECT_EQ(tagged.value("xesam:album").toString(), "Night Songs");
    EXPECT_EQ(tagged.value("xesam:trackNumber").toInt(), 7);
    EXPECT_EQ(tagged.value("mpris:artUrl").toString(),
              "file:///home/me/.cache/tavoro-jukebox/art/a%20b%23%C3%BC.png");
    EXPECT_EQ(tagged.value("xesam:url").toString(), SongUrl(0));
    EXPECT_EQ(MetadataValue(Property(kPlayer, "Metadata")), tagged);
    EXPECT_FALSE(AnnouncedSince("Metadata")) << "the song's only announcement";

    // The next song has no title of its own.
    ASSERT_EQ(Player("Next").type(), QDBusMessage::ReplyMessage);
    m_fakeEngine.Sound();
    const QVariantMap plain = MetadataValue(Announced("Metadata"));
    EXPECT_EQ(plain.value("xesam:title").toString(), SongTitle(1));
    for (const char* key : {"xesam:artist", "xesam:album", "xesam:trackNumber", "mpris:artUrl"})
        EXPECT_FALSE(plain.contains(QLatin1String(key))) << key;

    ASSERT_EQ(Player("Stop").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(MetadataValue(Announced("Metadata")).isEmpty());
    EXPECT_TRUE(MetadataValue(Property(kPlayer, "Metadata")).isEmpty());
}

// The desktop is shown the file as the engine handed it to the player, and a title made from the
// file's name where its tags give none.
TEST(MprisMetadataTest, TheFileAndTitleAreTheEnginesFileAndItsName)
{
    const struct
    {
        const char* szCase;
        std::string path;
        const char* szUrl;
        const char* szTitle;
    } cases[] = {
        {"a plain name", "/music/a b.mp3", "file:///music/a%20b.mp3", "a b"},
        {"a Latin-1 folder", "/Caf\xe9 songs/Song.mp3", "file:///Caf%E9%20songs/Song.mp3", "Song"},
        {"a Latin-1 name", "/music/Caf\xe9.mp3", "file:///music/Caf%E9.mp3", "Caf\xef\xbf\xbd"},
        {"a line break in the name", "/music/Line\nbreak.mp3", "file:///music/Line%0Abreak.mp3",
         "Line break"},
        {"no extension", "/music/Song", "file:///music/Song", "Song"},
        {"two dots", "/music/Side.A.mp3", "file:///music/Side.A.mp3", "Side.A"},
        {"a hidden name", "/music/.mp3", "file:///music/.mp3", ".mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CSongReport report;
        report.path = c.path;
        const CNowPlaying song{true, "SHOWN IN THE WINDOW", "relative/as/listed.mp3", 1};
        const QVariantMap metadata = CMprisPlayerAdaptor::MetadataOf(song, report);
        EXPECT_EQ(metadata.value("xesam:url").toString().toStdString(), c.szUrl);
        EXPECT_EQ(metadata.value("xesam:title").toString(), QString::fromUtf8(c.szTitle));
    }
    EXPECT_TRUE(CMprisPlayerAdaptor::MetadataOf(CNowPlaying(), CSongReport()).isEmpty());
}

// A client's volume goes to its owner, the controller: clamped, given to the engine, announced;
// a volume that is no number changes nothing, and a value that is no number at all is refused.
// Rate stays 1.
TEST_F(SessionBusTest, AVolumeSetIsClampedGivenToTheEngineAndAnnounced)
{
    Open();
    EXPECT_DOUBLE_EQ(Property(kPlayer, "Volume").toDouble(), 1.0);
    const struct
    {
        double dSet;
        double dVolume;
    } cases[] = {{-1.0, 0.0}, {2.0, 1.0}, {0.3, 0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dSet);
        ASSERT_EQ(SetProperty(kPlayer, "Volume", c.dSet).type(), QDBusMessage::ReplyMessage);
        EXPECT_DOUBLE_EQ(Announced("Volume").toDouble(), c.dVolume);
        EXPECT_DOUBLE_EQ(Property(kPlayer, "Volume").toDouble(), c.dVolume);
        EXPECT_DOUBLE_EQ(m_fakeEngine.m_volumes.back(), c.dVolume);
    }
    const std::size_t nGiven = m_fakeEngine.m_volumes.size();
    for (const double notANumber :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(SetProperty(kPlayer, "Volume", notANumber).type(), QDBusMessage::ReplyMessage);
        EXPECT_DOUBLE_EQ(Property(kPlayer, "Volume").toDouble(), 0.3);
    }
    // Qt D-Bus refuses a value that is no number before it reaches the jukebox.
    const QDBusMessage wrongType = SetProperty(kPlayer, "Volume", QStringLiteral("loud"));
    EXPECT_EQ(wrongType.type(), QDBusMessage::ErrorMessage);
    EXPECT_DOUBLE_EQ(Property(kPlayer, "Volume").toDouble(), 0.3);
    EXPECT_EQ(m_fakeEngine.m_volumes.size(), nGiven);

    ASSERT_EQ(SetProperty(kPlayer, "Rate", 2.0).type(), QDBusMessage::ReplyMessage);
    EXPECT_DOUBLE_EQ(Property(kPlayer, "Rate").toDouble(), 1.0);
}

// OpenUri does what a drop of the file on the window does: it switches the jukebox on, plays
// the file at once and leaves the list as it was. Anything but a regular MP3 file of this
// computer is refused, and changes nothing: the desktop is not told that something plays.
TEST_F(SessionBusTest, OpenUriPlaysALocalMp3FileAsADropAndRefusesTheRest)
{
    CJukeboxDlg& dlg = Open();
    const QVariant root = QStringLiteral("org.mpris.MediaPlayer2");
    EXPECT_EQ(Property(root.toString(), "SupportedUriSchemes").toStringList(), QStringList{"file"});
    EXPECT_EQ(Property(root.toString(), "SupportedMimeTypes").toStringList(),
              QStringList{"audio/mpeg"});
    const int nSongs = m_songs.SongCount();
    QFile text(m_folder.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a song");
    text.close();
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("folder.mp3"));

    for (const QString& refused :
         {QStringLiteral("http://example.com/a.mp3"), QStringLiteral("file://elsewhere/a.mp3"),
          QStringLiteral("not a uri at all %zz"), QString(), SongUrlOf("notes.txt"),
          SongUrlOf("missing.mp3"), SongUrlOf("folder.mp3")}) {
        const QDBusMessage reply = Player("OpenUri", {refused});
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << refused.toStdString();
        EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(dlg.Controller().IsOn());
    EXPECT_TRUE(m_fakeEngine.m_started.empty());
    EXPECT_EQ(Property(kPlayer, "PlaybackStatus").toString(), "Stopped");

    const QString song = m_folder.filePath("Space Tune.mp3");
    ASSERT_TRUE(QFile(song).open(QIODevice::WriteOnly));
    ASSERT_EQ(Player("OpenUri", {QUrl::fromLocalFile(song).toString(QUrl::FullyEncoded)}).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(WaitFor([&] { return !m_fakeEngine.m_started.empty(); }));
    EXPECT_EQ(m_fakeEngine.m_started.back(), QFile::encodeName(song).toStdString());
    EXPECT_TRUE(dlg.Controller().IsOn());
    EXPECT_TRUE(Played("TurnOn"));
    EXPECT_EQ(m_songs.SongCount(), nSongs);

    // A name that is not UTF-8 reaches the engine with its own bytes.
    const std::string latin1 = QFile::encodeName(m_folder.path()).toStdString() + "/Caf\xe9.mp3";
    ASSERT_TRUE(std::ofstream(latin1).good());
    ASSERT_EQ(Player("OpenUri", {QString::fromStdString(FileUrlOfPath(latin1))}).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(WaitFor([&] { return m_fakeEngine.m_started.back() == latin1; }));
}

// A song opened in a jukebox with an empty list switches it on with the power button left
// disabled (a drop does that): the desktop can still stop it, by Pause, Stop or PlayPause.
class EmptyJukeboxStopTest : public SessionBusTest, public ::testing::WithParamInterface<QString>
{
};

TEST_P(EmptyJukeboxStopTest, ASongOpenedInAnEmptyJukeboxCanBeStopped)
{
    CJukeboxDlg& dlg = Open();
    m_songs.ClearSongList();
    dlg.Controller().UpdateButtonStates();
    const QString song = m_folder.filePath("Alpha.mp3");
    ASSERT_EQ(Player("OpenUri", {QUrl::fromLocalFile(song).toString()}).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(WaitFor([&] { return dlg.Controller().IsOn(); }));
    EXPECT_FALSE(dlg.Button(CJukeboxDlg::kTurnOn)->isEnabled());
    EXPECT_TRUE(Announced("CanPause").toBool());
    EXPECT_TRUE(Property(kPlayer, "CanPlay").toBool());
    m_fakeEngine.Sound();
    EXPECT_EQ(Announced("PlaybackStatus").toString(), "Playing");
    const int nStops = m_fakeEngine.m_nStops;

    ASSERT_EQ(Player(GetParam()).type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(dlg.Controller().IsOn());
    EXPECT_GT(m_fakeEngine.m_nStops, nStops);
    EXPECT_TRUE(Played("TurnOff"));
    EXPECT_EQ(Announced("PlaybackStatus").toString(), "Stopped");
    EXPECT_FALSE(Announced("CanPause").toBool());
    EXPECT_FALSE(Property(kPlayer, "CanPlay").toBool());
}

INSTANTIATE_TEST_SUITE_P(Calls, EmptyJukeboxStopTest,
                         ::testing::Values(QStringLiteral("Pause"), QStringLiteral("Stop"),
                                           QStringLiteral("PlayPause")),
                         [](const auto& info) { return info.param.toStdString(); });

// The names are taken as the program starts, before the window: the jukebox answers at once
// as one that is off and can do nothing yet; what needs the window waits for it and is delivered
// in the order it came once the window shows, while presses and a volume are not kept.
TEST_F(SessionBusTest, BeforeTheWindowItAnswersAtOnceAndWhatNeedsTheWindowWaits)
{
    ASSERT_EQ(TakeNames(), CSessionBusInterfaces::kTaken);
    EXPECT_TRUE(m_bus->OwnedNames().contains(kJukeboxBusName));
    EXPECT_TRUE(m_bus->OwnedNames().contains(kMprisBusName));
    const QString root = QStringLiteral("org.mpris.MediaPlayer2");
    EXPECT_EQ(Property(root, "Identity").toString(), "The Tavoro Jukebox");
    EXPECT_EQ(Property(kPlayer, "PlaybackStatus").toString(), "Stopped");
    EXPECT_TRUE(MetadataValue(Property(kPlayer, "Metadata")).isEmpty());
    for (const char* name : {"CanPlay", "CanPause", "CanGoNext"})
        EXPECT_FALSE(Property(kPlayer, name).toBool()) << name;

    ASSERT_EQ(Player("Play").type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(SetProperty(kPlayer, "Volume", 0.2).type(), QDBusMessage::ReplyMessage);
    EXPECT_DOUBLE_EQ(Property(kPlayer, "Volume").toDouble(), 1.0);
    // A URI that names no local file is refused at once.
    EXPECT_EQ(Player("OpenUri", {QStringLiteral("http://example.com/a.mp3")}).errorName(),
              "org.freedesktop.DBus.Error.InvalidArgs");
    ASSERT_EQ(Player("OpenUri", {SongUrlOf("Alpha.mp3")}).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(Command("SendCommand", {QVariant::fromValue(80u + 5)}).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_EQ(Application("Open", {QStringList{SongUrlOf("Beta.mp3")}, QVariantMap()}).type(),
              QDBusMessage::ReplyMessage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_fakeEngine.m_started.empty());
    EXPECT_TRUE(m_sounds.m_played.empty());

    CJukeboxDlg& dlg = Open();
    const bool bMale = dlg.IsMale();
    ASSERT_TRUE(WaitFor([&] { return m_fakeEngine.m_started.size() == 2; }));
    EXPECT_EQ(m_fakeEngine.m_started,
              (std::vector<std::string>{SongPathOf("Alpha.mp3"), SongPathOf("Beta.mp3")}));
    EXPECT_TRUE(WaitFor([&] { return dlg.IsMale() != bMale; }));
    // Play before the window was not kept: only the songs handed over switched it on.
    EXPECT_EQ(std::count(m_sounds.m_played.begin(), m_sounds.m_played.end(), "TurnOn"), 1);
    EXPECT_TRUE(Announced("CanPlay").toBool());
    m_fakeEngine.Sound();
    EXPECT_EQ(Property(kPlayer, "PlaybackStatus").toString(), "Playing");
    EXPECT_DOUBLE_EQ(Property(kPlayer, "Volume").toDouble(), 1.0);

    // Once the window has ended, nothing waits any more.
    m_remote->DetachWindow();
    m_remote->PostOpenFile(SongPathOf("Gamma.mp3"));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_fakeEngine.m_started.size(), 2u);
    EXPECT_EQ(Property(kPlayer, "PlaybackStatus").toString(), "Stopped");
}

// A start that finds the jukebox's name held exports nothing: that one is the jukebox.
TEST_F(SessionBusTest, AStartThatFindsTheNameHeldIsNotTheJukebox)
{
    ASSERT_TRUE(m_client.registerService(kJukeboxBusName));
    EXPECT_EQ(TakeNames(), CSessionBusInterfaces::kHeldByAnother);
    EXPECT_TRUE(m_bus->OwnedNames().isEmpty());
    const QStringList names = m_client.interface()->registeredServiceNames().value();
    EXPECT_FALSE(names.contains(kMprisBusName));
    ASSERT_TRUE(m_client.unregisterService(kJukeboxBusName));
}

// The media-player name held by another program (a jukebox giving its names up one after the
// other): the jukebox is a media player of its own under its instance name meanwhile, and takes
// the name when it comes free.
TEST_F(SessionBusTest, AMediaPlayerNameHeldElsewhereIsWaitedFor)
{
    ASSERT_TRUE(m_client.registerService(kMprisBusName));
    ASSERT_EQ(TakeNames(), CSessionBusInterfaces::kTaken);
    const QString instance =
        QStringLiteral("%1.instance%2").arg(kMprisBusName).arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(m_bus->OwnedNames().contains(kJukeboxBusName));
    EXPECT_TRUE(m_bus->OwnedNames().contains(instance));
    EXPECT_FALSE(m_bus->OwnedNames().contains(kMprisBusName));
    ASSERT_TRUE(m_client.unregisterService(kMprisBusName));
    EXPECT_TRUE(WaitFor([&] {
        return m_bus->OwnedNames().contains(kMprisBusName) &&
               !m_bus->OwnedNames().contains(instance);
    }));
}

// A second start hands over through org.freedesktop.Application: Open plays the song as a drop
// and brings the window back, Activate brings it back; the launcher's identity travels in the
// platform data. A URI of no local file and any action are refused.
TEST_F(SessionBusTest, TheApplicationInterfaceTakesWhatASecondStartHandsOver)
{
    CJukeboxDlg& dlg = Open();
    std::optional<CHandOver> handOver;
    const CStartupIdentity launch{"menu-5_TIME77", "token-5"};
    dlg.showMinimized();
    // The hand-over waits for its answer as the second program does, while the jukebox answers
    // on this thread.
    std::thread second(
        [&] { handOver = HandOverToJukebox(m_client, SongPathOf("Gamma.mp3"), launch); });
    ASSERT_TRUE(WaitFor([&] { return handOver.has_value(); }, 15000));
    second.join();
    EXPECT_EQ(handOver->eResult, CHandOver::kTaken) << handOver->error.toStdString();
    ASSERT_TRUE(WaitFor([&] { return !m_fakeEngine.m_started.empty(); }));
    EXPECT_EQ(m_fakeEngine.m_started.back(), SongPathOf("Gamma.mp3"));
    EXPECT_TRUE(WaitFor([&] { return !dlg.isMinimized() && dlg.isVisible(); }));

    dlg.showMinimized();
    ASSERT_EQ(Application("Activate", {CApplicationAdaptor::PlatformDataOf(launch)}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_TRUE(WaitFor([&] { return !dlg.isMinimized(); }));

    EXPECT_EQ(Application("Open",
                          {QStringList{QStringLiteral("https://example.com/a.mp3")}, QVariantMap()})
                  .errorName(),
              "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(
        Application("ActivateAction", {QStringLiteral("shuffle"), QVariantList(), QVariantMap()})
            .errorName(),
        "org.freedesktop.DBus.Error.NotSupported");
    EXPECT_EQ(m_fakeEngine.m_started.size(), 1u);
}

// What the platform data carries of the launcher's identity, there and back; what a launcher
// would not make is dropped.
TEST(ApplicationAdaptorTest, ThePlatformDataCarriesTheLaunchersIdentity)
{
    const CStartupIdentity launch{"menu-1_TIME2", "abc-token"};
    const QVariantMap data = CApplicationAdaptor::PlatformDataOf(launch);
    EXPECT_EQ(data.value("desktop-startup-id").toString(), "menu-1_TIME2");
    EXPECT_EQ(data.value("activation-token").toString(), "abc-token");
    const CStartupIdentity back = CApplicationAdaptor::StartupIdentityOf(data);
    EXPECT_EQ(back.startupId, launch.startupId);
    EXPECT_EQ(back.activationToken, launch.activationToken);
    EXPECT_TRUE(CApplicationAdaptor::PlatformDataOf(CStartupIdentity()).isEmpty());
    const CStartupIdentity odd = CApplicationAdaptor::StartupIdentityOf(
        {{"desktop-startup-id", QStringLiteral("a\nremove: ID=b")},
         {"activation-token", QVariantMap{{"token", 1}}}});
    EXPECT_TRUE(odd.startupId.empty());
    EXPECT_TRUE(odd.activationToken.empty());
}

// No jukebox on the bus: a start hands over to nobody and becomes the jukebox itself.
TEST_F(SessionBusTest, AHandOverWithNoJukeboxFindsNone)
{
    const CHandOver handOver = HandOverToJukebox(m_client, std::string(), CStartupIdentity());
    EXPECT_EQ(handOver.eResult, CHandOver::kNoJukebox) << handOver.error.toStdString();
}

// What the editor's place opens over the jukebox; each calls `open` once its innermost window
// runs, and returns the code its loop ended with.
using WindowsOver = std::function<int(QWidget& jukebox, const std::function<void()>& open)>;
struct CWindowOverCase
{
    const char* name;
    WindowsOver run;
};

class QuitFromUnderTest : public SessionBusTest,
                          public ::testing::WithParamInterface<CWindowOverCase>
{
};

TEST_P(QuitFromUnderTest, EndsTheWindowOverAsCancelThenClosesAndSaves)
{
    CJukeboxDlg& dlg = Open();
    std::optional<int> result;
    QDBusMessage reply;
    // The desktop asks from inside the loop of the window over the jukebox, as it would.
    const std::function<void()> quit = [&] {
        reply = Call(kMprisBusName, kMprisObjectPath, "org.mpris.MediaPlayer2", "Quit");
    };
    m_editorAction = [&] { result = GetParam().run(dlg, quit); };
    QTimer::singleShot(0, &dlg, [&] { dlg.Button(CJukeboxDlg::kPlayList)->click(); });
    ASSERT_TRUE(WaitFor([&] { return result.has_value() && !dlg.isVisible(); }));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(*result, QDialog::Rejected);
    QSettings stored(QSettings::NativeFormat, QSettings::UserScope, "Quorvel", kAppName);
    EXPECT_TRUE(stored.contains("Window/XPos"));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, QuitFromUnderTest,
    ::testing::Values(CWindowOverCase{"Dialog",
                                      [](QWidget& jukebox, const std::function<void()>& open) {
                                          QDialog editor(&jukebox);
                                          QTimer::singleShot(0, &editor, open);
                                          return editor.exec();
                                      }},
                      CWindowOverCase{"MessageBox",
                                      [](QWidget& jukebox, const std::function<void()>& open) {
                                          QMessageBox box(QMessageBox::Warning, "Save Play List",
                                                          "failed", QMessageBox::Ok, &jukebox);
                                          QTimer::singleShot(0, &box, open);
                                          box.exec();
                                          // An OK box has no Cancel: it ends by its only button.
                                          return box.clickedButton() == nullptr
                                                     ? int(QDialog::Rejected)
                                                     : int(QDialog::Accepted);
                                      }},
                      CWindowOverCase{"FileDialog",
                                      [](QWidget& jukebox, const std::function<void()>& open) {
                                          QFileDialog chooser(&jukebox, "Load Play List");
                                          chooser.setOption(QFileDialog::DontUseNativeDialog);
                                          QTimer::singleShot(0, &chooser, open);
                                          return chooser.exec();
                                      }},
                      CWindowOverCase{"DialogOverDialog",
                                      [](QWidget& jukebox, const std::function<void()>& open) {
                                          QDialog editor(&jukebox);
                                          int nInner = -1;
                                          QTimer::singleShot(0, &editor, [&] {
                                              QDialog inner(&editor);
                                              QTimer::singleShot(0, &inner, open);
                                              nInner = inner.exec();
                                          });
                                          const int nOuter = editor.exec();
                                          return nInner == QDialog::Rejected ? nOuter : -1;
                                      }},
                      CWindowOverCase{"Menu",
                                      [](QWidget& jukebox, const std::function<void()>& open) {
                                          QMenu menu(&jukebox);
                                          menu.addAction("About this program");
                                          QTimer::singleShot(0, &menu, open);
                                          return menu.exec(jukebox.mapToGlobal(QPoint(40, 40))) ==
                                                         nullptr
                                                     ? int(QDialog::Rejected)
                                                     : int(QDialog::Accepted);
                                      }}),
    [](const ::testing::TestParamInfo<CWindowOverCase>& info) { return info.param.name; });

} // namespace

#include "sessionbus_test.moc"
