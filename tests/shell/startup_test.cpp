#include "app/dialogcolours.h"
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

#include <functional>
#include <optional>

namespace {

// Runs action on the next modal window that appears, checking every 20 ms.
void OnNextModal(const std::function<void(QWidget*)>& action, QWidget* after = nullptr)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action, after] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == after)
            return;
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
        m_inFolder.emplace(QFile::encodeName(m_folder.path()).toStdString());
        ASSERT_TRUE(m_inFolder->Entered());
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
    CRecordingSounds* sounds = nullptr;
    CJukeboxApp app([&sounds] {
        auto player = std::make_unique<CRecordingSounds>();
        sounds = player.get();
        return std::unique_ptr<ISoundPlayer>(std::move(player));
    });

    std::vector<std::string> playedWhileSplash;
    std::vector<std::string> playedAtJukebox;
    bool bColoursUnderSplash = false;
    QString jukeboxTitle;
    OnNextModal([&](QWidget* splash) {
        ASSERT_NE(qobject_cast<CSplashDlg*>(splash), nullptr);
        playedWhileSplash = sounds->m_played;
        bColoursUnderSplash = HasDialogColours();
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splash, &click);
        OnNextModal(
            [&](QWidget* jukebox) {
                ASSERT_NE(qobject_cast<CJukeboxDlg*>(jukebox), nullptr);
                playedAtJukebox = sounds->m_played;
                jukeboxTitle = jukebox->windowTitle();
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
    EXPECT_EQ(playedAtJukebox, (std::vector<std::string>{"Tavoro", "(stop)"}));
    EXPECT_EQ(jukeboxTitle, "The Tavoro Jukebox");
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->m_played.back(), "(stop)");
    EXPECT_EQ(app.m_szStartDir, QDir::current().absolutePath().toStdString());
    EXPECT_TRUE(QFile::exists(SettingsFile())) << SettingsFile().toStdString();
}

} // namespace
