/*
 * Runs the jukebox application in the test process with a recording sound player, and checks a
 * failed save in a child process. InitInstance returns only when the run is over, so its windows
 * are watched and closed from timer callbacks queued beforehand. These copy what they see into
 * local variables, which are checked once InitInstance has returned. The fixture starts each test
 * in a temporary folder without a settings file.
 */
#include "app/dialogcolours.h"
#include "app/jukeboxstyle.h"
#include "library/playlistfile.h"
#include "library/songlist.h"
#include "shell/jukeboxapp.h"
#include "tests/common/workingfolder.h"
#include "tests/fakes/recordingfakes.h"
#include "ui/dialogs/splashdlg.h"
#include "ui/jukebox/jukeboxdlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The modal window on top, else the shown window (the jukebox window is not modal).
QWidget* WindowOnTop(QWidget* after)
{
    // The window passed as after is skipped even if still shown, so a window that is closing is
    // not taken for the next one.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != after)
        return modal;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != after)
            return window;
    return nullptr;
}

// Runs action on the next window that appears, checking every 20 ms.
void OnNextWindow(const std::function<void(QWidget*)>& action, QWidget* after = nullptr)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action, after] {
        QWidget* modal = WindowOnTop(after);
        if (!modal)
            return;
        // Stopped before action runs, because an action may process events, and another tick would
        // then call it twice. deleteLater keeps the timer, and the action held by its connection,
        // alive until this callback has returned.
        poll->stop();
        poll->deleteLater();
        action(modal);
    });
    poll->start(20);
}

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("TAVORO_PLAYER", TAVORO_PLAYER_PROGRAM);
        m_inFolder.emplace(QFile::encodeName(m_folder.path()).toStdString());
        ASSERT_TRUE(m_inFolder->Entered());
        // A file left by an earlier run would fail the check that none exists before the start.
        QFile::remove(SettingsFile());
        ResetDialogColours();
        g_songList.ClearSongList();
    }
    void TearDown() override
    {
        m_inFolder.reset();
        QFile::remove(SettingsFile());
        ResetDialogColours();
    }
    static QString SettingsFile()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               "/Quorvel/" + QCoreApplication::applicationName() + ".conf";
    }

    QTemporaryDir m_folder;
    std::optional<CWorkingFolder> m_inFolder;
};

TEST_F(StartupTest, StartSoundRunsUnderTheSplashAndStopsWhenItCloses)
{
    // Null until the factory runs; afterwards it points to the player handed over to the
    // application, without owning it.
    CRecordingSounds* sounds = nullptr;
    CJukeboxApp app([&sounds](CPlayerSupervisor&) {
        auto player = std::make_unique<CRecordingSounds>();
        sounds = player.get();
        return std::unique_ptr<ISoundPlayer>(std::move(player));
    });

    // The folder changes while the jukebox runs, as a file dialog may change it; the start
    // folder stays the one the program started in.
    const std::string startFolder = std::filesystem::current_path().string();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    std::string startDirWhileRunning;

    std::vector<std::string> playedWhileSplash;
    std::vector<std::string> playedAtJukebox;
    bool bColoursUnderSplash = false;
    bool bJukeboxStyleUnderSplash = false;
    QString jukeboxTitle;
    OnNextWindow([&](QWidget* splash) {
        ASSERT_NE(qobject_cast<CSplashDlg*>(splash), nullptr);
        playedWhileSplash = sounds->m_played;
        bColoursUnderSplash = HasDialogColours();
        bJukeboxStyleUnderSplash = qobject_cast<CJukeboxStyle*>(QApplication::style()) != nullptr;
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splash, &click);
        // Queued while the splash may still be visible, so the splash is passed as the window to
        // skip. sendEvent delivers the click synchronously, so this poll starts only after the
        // splash has handled it.
        OnNextWindow(
            [&](QWidget* jukebox) {
                ASSERT_NE(qobject_cast<CJukeboxDlg*>(jukebox), nullptr);
                // The main window: nothing under it to block, so not modal.
                EXPECT_FALSE(jukebox->isModal());
                playedAtJukebox = sounds->m_played;
                jukeboxTitle = jukebox->windowTitle();
                // From here the current folder is elsewhere, so m_szStartDir read on the next line
                // equals startFolder only if it was stored earlier.
                std::filesystem::current_path(QFile::encodeName(elsewhere.path()).toStdString());
                startDirWhileRunning = app.m_szStartDir;
                jukebox->close();
            },
            splash);
    });

    ASSERT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_FALSE(app.InitInstance());
    // The whole sequence ran: the jukebox window's close saved its settings.
    EXPECT_TRUE(QFile::exists(SettingsFile()));

    EXPECT_EQ(playedWhileSplash, std::vector<std::string>{"Tavoro"});
    EXPECT_TRUE(bColoursUnderSplash);
    EXPECT_TRUE(bJukeboxStyleUnderSplash) << "the message boxes' own icons";
    // The first entry was already there under the splash; the stop was added after the click and
    // before the jukebox window was seen.
    EXPECT_EQ(playedAtJukebox, (std::vector<std::string>{"Tavoro", "(stop)"}));
    EXPECT_EQ(jukeboxTitle, "The Tavoro Jukebox");
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->m_played.back(), "(stop)");
    ASSERT_NE(std::filesystem::current_path().string(), startFolder) << "the folder changed";
    EXPECT_EQ(startDirWhileRunning, startFolder);
    EXPECT_EQ(app.m_szStartDir, startFolder);
    EXPECT_TRUE(QFile::exists(SettingsFile())) << SettingsFile().toStdString();
}

// Under a file-size limit a save that would pass it fails and is reported like any failed save;
// the limit's signal does not end the jukebox. Run in a child, so the limit stays there.
TEST(StartupProcess, AFileSizeLimitFailsTheSaveInsteadOfEndingTheJukebox)
{
    QTemporaryDir folder;
    const std::string target = QFile::encodeName(folder.filePath("list.tvl")).toStdString();
    const pid_t child = fork();
    if (child == 0) {
        // Built before the limit is set; an empty sound player will do, since InitInstance is not
        // called here.
        CJukeboxApp app([](CPlayerSupervisor&) { return std::unique_ptr<ISoundPlayer>(); });
        const rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(2);
        // Each path has 107 characters plus its number, so the 1000 paths alone come to 109,890
        // characters, far past the 4096 bytes allowed.
        CSongList list;
        for (int i = 0; i < 1000; ++i)
            list.AppendSong("song.mp3", "/music/" + std::string(100, 'x') + std::to_string(i));
        // _exit skips destructors in the child, so only the parent removes the folder. Code 1
        // means the save reported failure, 0 that it succeeded, 2 that the limit could not be set.
        _exit(WritePlayListFile(target, list) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the save failed and said so";
}

} // namespace
