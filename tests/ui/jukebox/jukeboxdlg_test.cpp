/*
 * Runs the real jukebox window against a fake engine and recorded sounds, with song files in a
 * temporary folder and settings in a test-only store. The window scans the folder and reads its
 * settings while it is being opened, so a test makes files and stores values first, then calls
 * Open(). After that it clicks buttons, sends events or calls the tick handler, and reads the
 * window, the fakes and the stored settings. Closing writes the settings back, which is why
 * several tests close the window before they look. The last two tests build the window by hand, to
 * put their own recorders into it.
 */
#include "app/appstate.h"
#include "app/resourcelookup.h"
#include "app/settingsstore.h"
#include "app/skinbutton.h"
#include "library/songlist.h"
#include "tests/common/accessibleevents.h"
#include "tests/common/controlnames.h"
#include "tests/common/workingfolder.h"
#include "tests/fakes/recordingfakes.h"
#include "tests/ui/jukebox/jukeboxdlgfixture.h"
#include "ui/jukebox/jukeboxdlg.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The application name the settings are kept under. The fixture, Store(), Stored() and the two
// tests at the end must agree on it, or a value would be written in one place and looked for in
// another.
const QString kAppName = QStringLiteral("tavoro-window-test");

// Adds to the window fixture what these tests share: empty song lists at the start, direct access
// to the stored settings, and ticks on demand.
class JukeboxDlgTest : public JukeboxDlgFixture
{
protected:
    JukeboxDlgTest() : JukeboxDlgFixture(kAppName) {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp() returns only from that function; the macro makes
        // this one stop as well, instead of going on with a half-made fixture.
        ASSERT_NO_FATAL_FAILURE(JukeboxDlgFixture::SetUp());
        // This list is global and outlives a test, so songs left by an earlier one are removed
        // here.
        g_songList.ClearSongList();
        m_songs.ClearSongList();
    }

    // A play-list file in the start folder, remembered as the last one loaded.
    QString RememberPlayList(const QByteArray& contents)
    {
        const QString list = m_folder.filePath("kept.tvl");
        QFile file(list);
        // An ASSERT cannot be used in a function that returns a value, so a failed open is only
        // recorded. The file is closed when the function returns, which puts the contents on disk
        // before the window is opened.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        Store("Save/PlayListFileName", list);
        return list;
    }
    // The settings object lives only for this call, and its destructor writes the value out. To
    // have an effect on a window, the call must come before Open().
    void Store(const QString& key, const QVariant& value)
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Quorvel", kAppName);
        settings.setValue(key, value);
    }
    // Gives an invalid value for a key that was never written. Tests use isValid() to tell that
    // from a stored 0, since toInt() gives 0 for both.
    QVariant Stored(const QString& key) const
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Quorvel", kAppName);
        return settings.value(key);
    }
    // Calls the window's tick handler directly, so ticks can be counted without waiting for time
    // to pass.
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            m_dlg->OnTimer();
    }
};

TEST_F(JukeboxDlgTest, StartsOffWithTheFolderSongsAndFollowsTheSong)
{
    // Two of the three files count: the ending is matched in any letter case, and notes.txt is
    // passed over.
    MakeSongFiles({"one.mp3", "Two.MP3", "notes.txt"});
    CJukeboxDlg& dlg = Open();

    EXPECT_EQ(m_songs.SongCount(), 2);
    EXPECT_EQ(dlg.windowTitle(), "The Tavoro Jukebox");
    EXPECT_TRUE(dlg.Button(CJukeboxDlg::kTurnOn)->isEnabled());
    EXPECT_FALSE(dlg.Button(CJukeboxDlg::kPlayNext)->isEnabled());
    EXPECT_TRUE(dlg.Button(CJukeboxDlg::kPlayList)->isEnabled());

    dlg.Button(CJukeboxDlg::kTurnOn)->click();

    EXPECT_EQ(dlg.Button(CJukeboxDlg::kTurnOn)->Caption(), "TurnOff");
    EXPECT_TRUE(dlg.Button(CJukeboxDlg::kPlayNext)->isEnabled());
    // The first and second songs are asked from the list instead of being named, so the test does
    // not depend on the order in which the scan put one.mp3 and Two.MP3.
    const CSongRef first = m_songs.FindSongByIndex(0);
    ASSERT_EQ(m_engine.m_started.size(), 1u);
    EXPECT_EQ(m_engine.m_started[0], first.path);
    EXPECT_EQ(dlg.windowTitle().toStdString(),
              first.title.substr(0, first.title.size() - 4) + " - The Tavoro Jukebox");

    // The engine only notes that its song is over; the tick that follows starts the next one.
    m_engine.EndSong();
    Tick();
    const CSongRef second = m_songs.FindSongByIndex(1);
    EXPECT_EQ(m_engine.m_started.back(), second.path);
    EXPECT_EQ(dlg.windowTitle().toStdString(),
              second.title.substr(0, second.title.size() - 4) + " - The Tavoro Jukebox");
}

TEST_F(JukeboxDlgTest, EmptyFolderDisablesPowerAndPlayNext)
{
    CJukeboxDlg& dlg = Open();
    EXPECT_FALSE(dlg.Button(CJukeboxDlg::kTurnOn)->isEnabled());
    EXPECT_FALSE(dlg.Button(CJukeboxDlg::kPlayNext)->isEnabled());
}

// When no song can play (the player program does not run), the jukebox switches off, shows the
// playback error dialog once, and then closes as its close box does: its settings are kept.
TEST_F(JukeboxDlgTest, PlaybackThatCannotRunShowsTheErrorThenClosesTheWindow)
{
    MakeSongFiles({"one.mp3", "two.mp3"});
    int nShown = 0;
    bool bOffWhenShown = false;
    CJukeboxDlgWindows windows;
    windows.runPlaybackError = [&] {
        // Looked at inside the callback, because the order is the point: by the time the error is
        // shown the power is already off, but the window is still open.
        ++nShown;
        bOffWhenShown =
            m_dlg->Button(CJukeboxDlg::kTurnOn)->Caption() == "TurnOn" && m_dlg->isVisible();
    };
    CJukeboxDlg& dlg = Open(std::move(windows));
    dlg.Button(CJukeboxDlg::kTurnOn)->click();
    // Nothing has been written yet, so a valid position at the end can come only from the closing.
    ASSERT_FALSE(Stored("Window/XPos").isValid());

    // The failure is reported twice and the event queue is run twice, yet the error may be shown
    // only once.
    m_engine.Break();
    m_engine.Break();
    QApplication::processEvents();
    QApplication::processEvents();

    EXPECT_EQ(nShown, 1);
    EXPECT_TRUE(bOffWhenShown);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(Stored("Window/XPos").isValid()) << "closed as the close box closes it";
}

TEST_F(JukeboxDlgTest, FirstRunWritesTheDefaultsOnClose)
{
    CJukeboxDlg& dlg = Open();
    EXPECT_EQ(dlg.pos(), QPoint(100, 100));
    EXPECT_FALSE(dlg.IsAlwaysOnTop());
    EXPECT_FALSE(dlg.IsMale());
    dlg.close();

    EXPECT_EQ(Stored("Save/IsMale").toInt(), 0);
    EXPECT_EQ(Stored("Save/LastCleanTime").toInt(), 0);
    EXPECT_EQ(Stored("Save/LastPlayTime").toInt(), 0);
    EXPECT_EQ(Stored("Window/XPos").toInt(), 100);
    EXPECT_EQ(Stored("Window/YPos").toInt(), 100);
    EXPECT_EQ(Stored("Window/AlwaysOnTop").toInt(), 0);
    // With no play list remembered, the key is not written at all. The engine is stopped once on
    // closing, even though the jukebox was never on.
    EXPECT_FALSE(Stored("Save/PlayListFileName").isValid());
    EXPECT_EQ(m_engine.m_nStops, 1);
}

TEST_F(JukeboxDlgTest, StoredOdditiesComeBackCorrected)
{
    // Each odd value is corrected in its own way. An IsMale of 2 counts as false and an
    // AlwaysOnTop of 5 as true, and they are written back as 0 and 1. The X position 5000 becomes
    // 0, while the Y position -50 is kept.
    Store("Save/IsMale", 2);
    Store("Window/AlwaysOnTop", 5);
    Store("Window/XPos", 5000);
    Store("Window/YPos", -50);
    Store("Save/LastPlayTime", 25);
    Store("Save/LastCleanTime", -3);
    CJukeboxDlg& dlg = Open();

    EXPECT_FALSE(dlg.IsMale());
    EXPECT_TRUE(dlg.IsAlwaysOnTop());
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg.pos(), QPoint(0, -50));
    // Both counters lose one a tick, but zero holds: 25 reaches 0 after 25 ticks and stays there
    // for the other 5, while -3 is already below zero and goes on down to -33.
    Tick(30);
    EXPECT_EQ(dlg.LastPlayTime(), 0);
    dlg.close();

    EXPECT_EQ(Stored("Save/IsMale").toInt(), 0);
    EXPECT_EQ(Stored("Window/AlwaysOnTop").toInt(), 1);
    EXPECT_EQ(Stored("Save/LastPlayTime").toInt(), 0);
    EXPECT_EQ(Stored("Save/LastCleanTime").toInt(), -33);
}

TEST_F(JukeboxDlgTest, GarbageSettingsGiveTheDefaults)
{
    // Text where a number belongs, a number too large for an int and a list of two strings all
    // fall back to the values of a first run, so the position is 100, 100 again.
    Store("Save/IsMale", "yes please");
    Store("Window/XPos", "99999999999999");
    Store("Window/YPos", QStringList{"1", "2"});
    Store("Window/AlwaysOnTop", "");
    CJukeboxDlg& dlg = Open();
    EXPECT_FALSE(dlg.IsMale());
    EXPECT_EQ(dlg.pos(), QPoint(100, 100));
    EXPECT_FALSE(dlg.IsAlwaysOnTop());
}

TEST_F(JukeboxDlgTest, EscAndEnterEndTheWindowWithoutWritingButStopPlayback)
{
    for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
        MakeSongFiles({"a.mp3"});
        CJukeboxDlg& dlg = Open();
        dlg.Button(CJukeboxDlg::kTurnOn)->click();
        // Counted after turning on, so the one stop more that is expected below belongs to the key
        // press.
        const int stops = m_engine.m_nStops;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&dlg, &press);

        EXPECT_FALSE(dlg.isVisible()) << key;
        // The difference from close(): these keys hide the window and stop the engine, but no
        // settings file appears.
        EXPECT_FALSE(QFile::exists(SettingsFile())) << key;
        EXPECT_EQ(m_engine.m_nStops, stops + 1) << key;
        // The second key needs a new window and an empty list, as the folder is scanned again when
        // it opens.
        m_dlg.reset();
        m_songs.ClearSongList();
    }
}

TEST_F(JukeboxDlgTest, MediaKeysDoWhatTheDesktopsMediaControlsDo)
{
    MakeSongFiles({"a.mp3", "b.mp3"});
    CJukeboxDlg& dlg = Open();
    struct CStep
    {
        // The steps share one window, so each starts from the state the one before it left, and
        // moving a step changes those after it. The last number is the total of songs started
        // since the window opened, not the number started by the step: play makes it 1, next 2,
        // and each later power on adds one more.
        const char* name;
        int key;
        bool expectOn;
        std::size_t expectStarted;
    };
    // The jukebox has no pause: play turns it on, pause and stop turn it off, each only when
    // that changes something; play-pause presses the power button.
    const CStep steps[] = {
        {"pause while off", Qt::Key_MediaPause, false, 0},
        {"stop while off", Qt::Key_MediaStop, false, 0},
        {"play while off", Qt::Key_MediaPlay, true, 1},
        {"play while on", Qt::Key_MediaPlay, true, 1},
        {"next", Qt::Key_MediaNext, true, 2},
        {"play-pause while on", Qt::Key_MediaTogglePlayPause, false, 2},
        {"next while off", Qt::Key_MediaNext, false, 2},
        {"play-pause while off", Qt::Key_MediaTogglePlayPause, true, 3},
        {"stop while on", Qt::Key_MediaStop, false, 3},
        {"play again", Qt::Key_MediaPlay, true, 4},
        {"pause while on", Qt::Key_MediaPause, false, 4},
    };
    for (const CStep& step : steps) {
        QKeyEvent press(QEvent::KeyPress, step.key, Qt::NoModifier);
        QApplication::sendEvent(&dlg, &press);
        EXPECT_EQ(dlg.Controller().IsOn(), step.expectOn) << step.name;
        EXPECT_EQ(m_engine.m_started.size(), step.expectStarted) << step.name;
        EXPECT_TRUE(dlg.isVisible()) << step.name;
    }
}

TEST_F(JukeboxDlgTest, RememberedPlayListReplacesTheScannedSongs)
{
    MakeSongFiles({"scanned.mp3"});
    const QString list = RememberPlayList("/music/one.mp3\r\n/music/two.mp3\r\n");
    CJukeboxDlg& dlg = Open();

    // The list replaces the scan instead of adding to it: 2 songs, where both together would be 3.
    // The click is the sound of the list being loaded, and the star test below relies on its
    // absence.
    EXPECT_EQ(m_songs.SongCount(), 2);
    EXPECT_EQ(m_songs.FindSongByIndex(1).title, "two.mp3");
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"Click"});
    EXPECT_TRUE(dlg.Button(CJukeboxDlg::kTurnOn)->isEnabled());
    dlg.close();
    EXPECT_EQ(Stored("Save/PlayListFileName").toString(), list);
}

TEST_F(JukeboxDlgTest, WithNoMp3InTheStartFolderARememberedListEnablesTurnOn)
{
    MakeSongFiles({"notes.txt", "cover.jpg"});
    RememberPlayList("/music/one.mp3\r\n/music/two.mp3\r\n/music/three.mp3\r\n");
    CJukeboxDlg& dlg = Open();

    // The scan alone leaves the list empty, which would disable the power button. It has to be set
    // from the list as it stands once the remembered songs are in. Play Next stays disabled
    // because the power is off.
    ASSERT_EQ(m_songs.SongCount(), 3);
    EXPECT_TRUE(dlg.Button(CJukeboxDlg::kTurnOn)->isEnabled());
    EXPECT_FALSE(dlg.Button(CJukeboxDlg::kPlayNext)->isEnabled());
}

TEST_F(JukeboxDlgTest, ARememberedPlayListNameThatIsNotUtf8IsKeptByteForByte)
{
    MakeSongFiles({"scanned.mp3"});
    // Latin-1 "liste" with an accent: a legal Linux name that is not UTF-8.
    const std::string list = QFile::encodeName(m_folder.path()).toStdString() + "/list\xE9.tvl";
    {
        // Opened through the C library with the raw bytes. A QString cannot carry the lone byte
        // E9, because decoding it as UTF-8 replaces it, and the file would get another name.
        std::FILE* file = std::fopen(list.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("/music/one.mp3\r\n/music/two.mp3\r\n", file);
        std::fclose(file);
    }
    // The editor loaded or saved the list, so the window remembers it at close.
    Open();
    m_app.m_playList.szFile = list;
    m_dlg->close();
    m_dlg.reset();

    // The songs and the name held in memory are both cleared, so what the second window shows can
    // come only from the stored settings.
    m_songs.ClearSongList();
    m_app.m_playList.szFile.clear();
    Open();
    EXPECT_EQ(m_app.m_playList.szFile, list);
    EXPECT_EQ(m_songs.SongCount(), 2) << "the remembered list replaced the scanned song";
}

TEST_F(JukeboxDlgTest, UnreadableRememberedPlayListKeepsTheScannedSongs)
{
    MakeSongFiles({"scanned.mp3"});
    // Missing, a device that never ends, a pipe nobody writes to: none is read, none blocks.
    ASSERT_EQ(mkfifo(QFile::encodeName(m_folder.filePath("pipe.tvl")).constData(), 0600), 0);
    for (const QString& remembered : {m_folder.filePath("gone.tvl"), QStringLiteral("/dev/zero"),
                                      m_folder.filePath("pipe.tvl")}) {
        // Stored anew in each round, before the window opens and tries to read it.
        Store("Save/PlayListFileName", remembered);
        Open().close();
        ASSERT_EQ(m_songs.SongCount(), 1) << remembered.toStdString();
        EXPECT_EQ(m_songs.FindSongByIndex(0).title, "scanned.mp3");
        // Without an empty list, the next round could not tell its own scanned song from the one
        // left by this round.
        m_dlg.reset();
        m_songs.ClearSongList();
    }
}

TEST_F(JukeboxDlgTest, StarMeansNoPlayListAndIsNotWrittenBack)
{
    MakeSongFiles({"scanned.mp3"});
    // A name that begins with a star stands for no list: no click is heard and the scanned song
    // stays. Closing leaves the stored text as it was, so the name after the star is not lost.
    Store("Save/PlayListFileName", "*old");
    CJukeboxDlg& dlg = Open();
    EXPECT_TRUE(m_sounds.m_played.empty());
    EXPECT_EQ(m_songs.SongCount(), 1);
    dlg.close();
    EXPECT_EQ(Stored("Save/PlayListFileName").toString(), "*old");
}

TEST_F(JukeboxDlgTest, ChangeDancerShowsTheOtherSetWithinOneTick)
{
    CJukeboxDlg& dlg = Open();
    const QPixmap female = dlg.ShownPicture();
    ASSERT_FALSE(female.isNull());
    dlg.OnSysCommand(CJukeboxDlg::kCmdChangeDancer);
    EXPECT_TRUE(dlg.IsMale());
    Tick();
    // Pixmaps that share their data have the same cache key, so comparing keys tells which picture
    // was set without comparing pixels. Picture 0 is expected because the jukebox is off.
    EXPECT_EQ(dlg.ShownPicture().cacheKey(), dlg.DancerPicture(true, 0).cacheKey());
    EXPECT_NE(dlg.ShownPicture().cacheKey(), female.cacheKey());
}

TEST_F(JukeboxDlgTest, AlwaysOnTopTogglesWithoutMoving)
{
    CJukeboxDlg& dlg = Open();
    // Away from the default 100, 100, so a window put back to its starting position would be
    // noticed.
    dlg.move(120, 140);
    // The same native window changes its hint: re-creating it would hide the dialog, and a
    // hidden dialog's exec() ends.
    const QWindow* native = dlg.windowHandle();
    ASSERT_NE(native, nullptr);
    dlg.OnSysCommand(CJukeboxDlg::kCmdAlwaysOnTop);
    EXPECT_TRUE(dlg.IsAlwaysOnTop());
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg.windowHandle(), native);
    EXPECT_TRUE(native->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg.pos(), QPoint(120, 140));
    EXPECT_TRUE(dlg.isVisible());
    dlg.OnSysCommand(CJukeboxDlg::kCmdAlwaysOnTop + 3); // the low four bits do not count
    EXPECT_FALSE(dlg.IsAlwaysOnTop());
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg.windowHandle(), native);
    EXPECT_FALSE(native->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg.pos(), QPoint(120, 140));
}

// The check mark of "Always on top" in the window's menu, read while the menu is open; then the
// menu closes, or chooses the item when bChoose. Empty when no menu opened or the item is missing.
std::optional<bool> AlwaysOnTopMark(CJukeboxDlg& dlg, bool bChoose = false)
{
    std::optional<bool> mark;
    // Sending the event below does not return while the menu is open, since the menu runs an event
    // loop of its own. The mark can be read only from a timer that was started beforehand and
    // fires inside that loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The menu is not up yet; the next timeout looks again.
        if (!menu)
            return;
        // Stopped before the item is triggered or the menu closed, as either may run code that
        // lets the timer fire again.
        poll.stop();
        QAction* item = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == "Always on top")
                item = action;
        }
        // Read before the item is triggered, so the result is the mark as the menu opened with it,
        // also when the item is then chosen.
        if (item)
            mark = item->isCheckable() && item->isChecked();
        if (item && bChoose)
            item->trigger();
        menu->close();
    });
    poll.start(10);
    const QPoint at(40, 40);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, dlg.mapToGlobal(at));
    QApplication::sendEvent(&dlg, &event);
    return mark;
}

TEST_F(JukeboxDlgTest, TheMenusCheckMarkFollowsAlwaysOnTop)
{
    CJukeboxDlg& dlg = Open();
    // An empty result is not equal to false, so a menu that did not open fails here instead of
    // passing as unchecked.
    EXPECT_EQ(AlwaysOnTopMark(dlg), false);
    dlg.OnSysCommand(CJukeboxDlg::kCmdAlwaysOnTop);
    EXPECT_EQ(AlwaysOnTopMark(dlg), true);
    dlg.OnSysCommand(CJukeboxDlg::kCmdAlwaysOnTop);
    EXPECT_EQ(AlwaysOnTopMark(dlg), false);

    // Chosen from the menu itself: the window goes on top and the mark follows.
    AlwaysOnTopMark(dlg, true);
    EXPECT_TRUE(dlg.IsAlwaysOnTop());
    EXPECT_EQ(AlwaysOnTopMark(dlg), true);

    // A window stored on top starts with the mark.
    m_dlg.reset();
    // Stored after the old window is gone and before the new one reads its settings.
    Store("Window/AlwaysOnTop", 1);
    EXPECT_EQ(AlwaysOnTopMark(Open()), true);
}

TEST_F(JukeboxDlgTest, HasItsTemplatesFixedSizeAndTheProgramsIcon)
{
    CJukeboxDlg& dlg = Open();
    // 187 x 165 dialog units of "Comic Sans MS" 8 pt, base units (7, 15).
    const QSize templateSize(327, 309);
    // In dialog units a width is counted in quarters of the base width and a height in eighths of
    // the base height: 187 x 7 / 4 = 327.25 and 165 x 15 / 8 = 309.375, rounded to 327 and 309.
    EXPECT_EQ(dlg.size(), templateSize);
    EXPECT_EQ(dlg.minimumSize(), templateSize);
    EXPECT_EQ(dlg.maximumSize(), templateSize);
    // With the minimum equal to the maximum, a request for another size is cut back to the one
    // allowed.
    dlg.resize(500, 400);
    EXPECT_EQ(dlg.size(), templateSize);

    const QIcon expected = LoadIconResource(128);
    // An icon without sizes would leave the loop below with nothing to compare, and the test would
    // pass for no reason.
    ASSERT_FALSE(expected.availableSizes().isEmpty());
    const QIcon shown = dlg.windowIcon();
    EXPECT_EQ(shown.availableSizes(), expected.availableSizes());
    for (const QSize& size : expected.availableSizes())
        EXPECT_EQ(shown.pixmap(size).toImage(), expected.pixmap(size).toImage()) << size.width();
}

TEST_F(JukeboxDlgTest, TabReachesEveryButtonInTheTemplatesOrderAndEachControlHasAName)
{
    MakeSongFiles({"a.mp3", "b.mp3"});
    CJukeboxDlg& dlg = Open();
    // Play Next takes the focus only while it is enabled: on, with two songs.
    dlg.Button(CJukeboxDlg::kTurnOn)->click();
    // Keyboard focus moves only in the active window, so the round of Tab presses has to wait for
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.Button(CJukeboxDlg::kTurnOn)->setFocus();
    const std::vector<QWidget*> templateOrder = {
        dlg.Button(CJukeboxDlg::kTurnOn), dlg.Button(CJukeboxDlg::kPlayNext),
        dlg.Button(CJukeboxDlg::kWebLink), dlg.Button(CJukeboxDlg::kPlayList),
        dlg.Button(CJukeboxDlg::kAbout)};
    EXPECT_EQ(TabRound(), templateOrder);

    // The test counts on a.mp3 being the first song. The control names are listed alphabetically,
    // not in tab order, and include the dancer, which Tab does not reach. The power button is
    // called by what it would do next, so it reads as turning off while the jukebox is on.
    EXPECT_EQ(SpokenName(&dlg), "a - The Tavoro Jukebox");
    EXPECT_EQ(SpokenControlNames(dlg), QStringList({"About", "Dancer", "Play list", "Play next",
                                                    "Turn off", "Visit the web site"}));
}

// A screen reader hears the song change as the window's new name, as desktop players tell it:
// once for every song started (a song played again included), nothing between two songs, the
// plain title once at Turn Off, and nothing when the power-off command leaves the song on.
TEST_F(JukeboxDlgTest, AScreenReaderHearsEachNewSongOnceAsTheWindowsNewName)
{
    MakeSongFiles({"one.mp3", "two.mp3"});
    CJukeboxDlg& dlg = Open();
    // Made after the window is open, so the names given while opening are not in the record.
    const CAccessibleEventRecorder heard;
    // Returns every name heard since the recorder was made, not just the new ones, so the expected
    // lists below grow from step to step.
    auto names = [&] { return heard.Names(QAccessible::NameChanged, &dlg); };
    using Names = std::vector<std::string>;

    dlg.Button(CJukeboxDlg::kTurnOn)->click();
    EXPECT_EQ(names(), Names{"one - The Tavoro Jukebox"});
    Tick(3);
    EXPECT_EQ(names().size(), 1u) << "nothing while the song plays";

    // The end of the song leads from index 0 to 1, and Play Next then wraps from 1 to 0, so the
    // first song is announced a second time.
    m_engine.EndSong();
    Tick();
    dlg.Button(CJukeboxDlg::kPlayNext)->click();
    EXPECT_EQ(names(), (Names{"one - The Tavoro Jukebox", "two - The Tavoro Jukebox",
                              "one - The Tavoro Jukebox"}));

    dlg.OnSysCommand(CJukeboxDlg::kCmdPowerOff);
    Tick();
    EXPECT_EQ(names().size(), 3u) << "the song goes on, and so does the title";
    // The power flag is off but the title is still that of song one. Playing again starts the same
    // song, and its name is announced although the text has not changed. The click then turns the
    // jukebox off and brings the plain title.
    dlg.Controller().PressPlay();
    dlg.Button(CJukeboxDlg::kTurnOn)->click();
    EXPECT_EQ(names(), (Names{"one - The Tavoro Jukebox", "two - The Tavoro Jukebox",
                              "one - The Tavoro Jukebox", "one - The Tavoro Jukebox",
                              "The Tavoro Jukebox"}));
    EXPECT_EQ(SpokenName(&dlg), "The Tavoro Jukebox");
}

TEST_F(JukeboxDlgTest, PowerOffCommandLeavesTheSongPlaying)
{
    MakeSongFiles({"a.mp3", "b.mp3"});
    CJukeboxDlg& dlg = Open();
    dlg.Button(CJukeboxDlg::kTurnOn)->click();
    const QString title = dlg.windowTitle();
    dlg.OnSysCommand(CJukeboxDlg::kCmdPowerOff);
    EXPECT_FALSE(dlg.Controller().IsOn());
    EXPECT_EQ(dlg.Button(CJukeboxDlg::kTurnOn)->Caption(), "TurnOff");
    EXPECT_EQ(dlg.windowTitle(), title);
    // The dancer goes to the off picture at once, with no tick in between, although the song plays
    // on.
    EXPECT_EQ(dlg.ShownPicture().cacheKey(), dlg.DancerPicture(false, 0).cacheKey());
}

TEST_F(JukeboxDlgTest, MaximizeIsRefused)
{
    CJukeboxDlg& dlg = Open();
    dlg.showMaximized();
    EXPECT_FALSE(dlg.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(dlg.size(), dlg.minimumSize());
}

TEST_F(JukeboxDlgTest, OneDroppedMp3PlaysAtOnceAndPowersOn)
{
    MakeSongFiles({"listed.mp3"});
    CJukeboxDlg& dlg = Open();
    // Only a path: the file is never made, as the fake engine just records what it is asked to
    // play. The mixed letter case shows that the engine gets the path unchanged while the title is
    // upper-cased.
    const std::string dropped = m_folder.filePath("Mixed Case/tune.mp3").toStdString();
    dlg.OnDropFiles({dropped});

    EXPECT_TRUE(dlg.Controller().IsOn());
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"TurnOn"});
    EXPECT_EQ(dlg.Button(CJukeboxDlg::kTurnOn)->Caption(), "TurnOff");
    ASSERT_EQ(m_engine.m_started.size(), 1u);
    EXPECT_EQ(m_engine.m_started[0], dropped);
    // The title is made from the whole path, folder included, in upper case and without its last
    // four characters.
    const QString upper = m_folder.path().toUpper() + "/MIXED CASE/TUNE";
    EXPECT_EQ(dlg.windowTitle(), upper + " - The Tavoro Jukebox");
    // The dropped song is played but does not join the list.
    EXPECT_EQ(m_songs.SongCount(), 1);
}

// Drags data onto the window the way a file manager does: the window must take the drag when
// it enters, then the drop is delivered to it.
void DragAndDrop(QWidget& target, QMimeData& data)
{
    const QPointF at(20, 20);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    // Qt offers a drop only to a widget that accepted the drag, but an event sent directly skips
    // that rule, so it is checked here. A failure returns from this helper only, not from the test
    // that called it.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
}

TEST_F(JukeboxDlgTest, AFileManagerDropArrivesAsAUriList)
{
    CJukeboxDlg& dlg = Open();
    const QString file = m_folder.filePath("dropped song.mp3");
    QMimeData data;
    // The space in the file name is percent-encoded in the list, and the line ends with CR LF. The
    // engine must get the path with the space back in it.
    data.setData("text/uri-list", QUrl::fromLocalFile(file).toEncoded() + "\r\n");
    DragAndDrop(dlg, data);

    ASSERT_EQ(m_engine.m_started.size(), 1u);
    EXPECT_EQ(m_engine.m_started[0], file.toStdString());
    EXPECT_TRUE(dlg.Controller().IsOn());

    // A URL that is not a local file powers on (one item was dropped) but plays nothing.
    m_engine.m_started.clear();
    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/tune.mp3")});
    DragAndDrop(dlg, remote);
    EXPECT_TRUE(m_engine.m_started.empty());
}

TEST_F(JukeboxDlgTest, ADroppedNameThatIsNotUtf8ReachesTheEngineUnchanged)
{
    CJukeboxDlg& dlg = Open();
    // Latin-1 "cafe" with an accent: a legal Linux name that is not UTF-8.
    const std::string file = QFile::encodeName(m_folder.path()).toStdString() + "/caf\xE9.mp3";
    QMimeData data;
    // The path is encoded from its bytes, E9 becoming %E9, without passing through a QString that
    // could not hold it. The slashes are exempt from the encoding, so the folders stay separate.
    data.setData("text/uri-list",
                 "file://" + QByteArray::fromStdString(file).toPercentEncoding("/") + "\r\n");
    DragAndDrop(dlg, data);

    ASSERT_EQ(m_engine.m_started.size(), 1u);
    EXPECT_EQ(m_engine.m_started[0], file);
}

TEST_F(JukeboxDlgTest, DropsThatDoNotQualifyPlayNothing)
{
    CJukeboxDlg& dlg = Open();
    // The power-on is for exactly one dropped item, so two files do nothing at all, even though
    // both are MP3s.
    dlg.OnDropFiles({"/music/a.mp3", "/music/b.mp3"});
    EXPECT_FALSE(dlg.Controller().IsOn());
    EXPECT_TRUE(m_engine.m_started.empty());

    // One file that is not an MP3 still switches the jukebox on, as the power-on comes first.
    dlg.OnDropFiles({"/music/tune.wav"});
    EXPECT_TRUE(m_engine.m_started.empty());
    EXPECT_TRUE(dlg.Controller().IsOn());
    EXPECT_EQ(dlg.windowTitle(), "The Tavoro Jukebox");

    // "MP3" anywhere in the upper-cased path qualifies.
    dlg.OnDropFiles({"/mp3s/tune.wav"});
    // Here it is the folder name that holds the MP3, and the file plays although it ends in .wav.
    // The title loses its last four characters whatever they are.
    ASSERT_EQ(m_engine.m_started.size(), 1u);
    EXPECT_EQ(dlg.windowTitle(), "/MP3S/TUNE - The Tavoro Jukebox");
}

} // namespace

namespace {

// The window's buttons take the controller's steps in their order: the sound before the song
// on Turn On, the stop before the pause on Turn Off and Play Next.
TEST(JukeboxDlgSequence, ButtonsTakeTheirStepsInTheirOrder)
{
    // The window is built by hand so that the engine, the sounds and the pauses all write into one
    // record. Separate lists could not show whether a sound came before a stop.
    QTemporaryDir folder;
    // Opening for writing creates the empty file, and the temporary object closes it at the end of
    // the statement. The files must exist before the window is built, because its constructor
    // scans the folder.
    for (const char* name : {"a.mp3", "b.mp3"})
        QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
    const CWorkingFolder inFolder(QFile::encodeName(folder.path()).toStdString());
    CAppState app;
    CSongList songs;
    CCallRecord record;
    CFakeEngine engine(&record);
    CRecordingSounds sounds(&record);
    CSettingsStore store(QStringLiteral("Quorvel"), kAppName);
    CJukeboxDlgWindows windows;
    windows.pause = record.Pause();
    CJukeboxDlg dlg(app, store, songs, engine, sounds, windows);
    const std::string a = songs.FindSongByIndex(0).path;
    const std::string b = songs.FindSongByIndex(1).path;

    // Drops whatever building the window recorded; each part below clears the record too, so it
    // compares its own calls only.
    record.Clear();
    dlg.Button(CJukeboxDlg::kTurnOn)->click();
    EXPECT_EQ(record.Calls(),
              (std::vector<std::string>{"sound TurnOn", "play " + a, "pause 200", "pause 200"}));

    record.Clear();
    dlg.Button(CJukeboxDlg::kPlayNext)->click();
    EXPECT_EQ(record.Calls(), (std::vector<std::string>{"stop", "pause 30", "sound CHANGESTATION",
                                                        "play " + b, "pause 200"}));

    record.Clear();
    // A song that ended by itself needs no stop and no pause of 30 before the next, unlike Play
    // Next. The index wraps from b back to a.
    engine.EndSong();
    dlg.OnTimer();
    EXPECT_EQ(record.Calls(),
              (std::vector<std::string>{"sound CHANGESTATION", "play " + a, "pause 200"}));

    record.Clear();
    dlg.Button(CJukeboxDlg::kTurnOn)->click();
    EXPECT_EQ(record.Calls(), (std::vector<std::string>{"sound TurnOff", "stop", "pause 30"}));
    dlg.close();
}

TEST(JukeboxDlgSounds, EachCommandPlaysItsSoundBeforeItsWindow)
{
    QTemporaryDir folder;
    const CWorkingFolder inFolder(QFile::encodeName(folder.path()).toStdString());
    CAppState app;
    CSongList songs;
    CFakeEngine engine;
    CRecordingSounds sounds;
    CSettingsStore store(QStringLiteral("Quorvel"), kAppName);
    std::vector<std::string> log;
    CJukeboxDlgWindows windows;
    // The editor's callback copies the sounds played so far and adds its own mark to the copy, so
    // the order of click and editor is kept for the check after the loop. The other callbacks add
    // their mark to the list of sounds itself.
    windows.runPlayListEditor = [&] {
        log = sounds.m_played;
        log.push_back("editor");
    };
    windows.runAboutBox = [&] { sounds.m_played.push_back("about"); };
    windows.runLanguagePicker = [&] { sounds.m_played.push_back("language"); };
    windows.openWebSite = [&] { sounds.m_played.push_back("web"); };
    CJukeboxDlg dlg(app, store, songs, engine, sounds, windows);

    // The same box can be reached with and without a sound: the About button clicks first, while
    // the About command of the menu does not.
    struct
    {
        const char* name;
        std::function<void()> command;
        std::vector<std::string> expected;
    } const cases[] = {
        {"PlayList", [&] { dlg.Button(CJukeboxDlg::kPlayList)->click(); }, {"Click"}},
        {"About button", [&] { dlg.Button(CJukeboxDlg::kAbout)->click(); }, {"Click", "about"}},
        {"WebLink", [&] { dlg.Button(CJukeboxDlg::kWebLink)->click(); }, {"web"}},
        {"About command", [&] { dlg.OnSysCommand(CJukeboxDlg::kCmdAbout); }, {"about"}},
        {"Language command", [&] { dlg.OnSysCommand(CJukeboxDlg::kCmdLanguage); }, {"language"}},
        {"Change Dancer", [&] { dlg.OnSysCommand(CJukeboxDlg::kCmdChangeDancer); }, {}},
    };
    for (const auto& c : cases) {
        sounds.m_played.clear();
        c.command();
        EXPECT_EQ(sounds.m_played, c.expected) << c.name;
    }
    // Checked after the loop because the cases clear the list of sounds but not this log, which is
    // written by the play list case alone.
    EXPECT_EQ(log, (std::vector<std::string>{"Click", "editor"}));
}

} // namespace
