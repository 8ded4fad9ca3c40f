// The jukebox window driving the real engine: songs made at test time play into a fakesink,
// their end notices reach the engine and the window's timer moves on to the next song.
#include "app/appstate.h"
#include "app/settingsstore.h"
#include "app/skinbutton.h"
#include "library/songlist.h"
#include "playback/engine.h"
#include "playback/playersupervisor.h"
#include "tests/common/workingfolder.h"
#include "tests/fakes/recordingfakes.h"
#include "tests/playback/eventpump.h"
#include "tests/playback/playersinkwatch.h"
#include "tests/playback/testmedia.h"
#include "ui/jukebox/jukeboxdlg.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(RealPlayback, ThreeSongsPlayInTurnAndWrapToTheFirst)
{
    QTemporaryDir folder;
    for (const char* name : {"first.mp3", "second.mp3", "third.mp3"})
        ASSERT_TRUE(WriteMp3(folder.filePath(name), 0.3));
    const CWorkingFolder inFolder(QFile::encodeName(folder.path()).toStdString());
    ASSERT_TRUE(inFolder.Entered());

    CPlayerSinkWatch sinks;
    CAppState app;
    CSongList songs;
    CPlayerSupervisor player;
    CPlaybackEngine engine(player);
    CRecordingSounds sounds;
    CSettingsStore store(QStringLiteral("Quorvel"), QStringLiteral("tavoro-realplayback-test"));
    {
        CJukeboxDlg dlg(app, store, songs, engine, sounds, CJukeboxDlgWindows{});
        dlg.show();
        ASSERT_EQ(songs.SongCount(), 3);
        dlg.Button(CJukeboxDlg::kTurnOn)->click();

        // Titles in the order the window showed them, each change once.
        std::vector<QString> titles{dlg.windowTitle()};
        const bool wrapped = PumpUntil(
            [&] {
                if (dlg.windowTitle() != titles.back())
                    titles.push_back(dlg.windowTitle());
                return titles.size() >= 4;
            },
            20000);
        ASSERT_TRUE(wrapped) << "titles seen: " << titles.size();

        std::vector<QString> expected;
        for (int k = 0; k < 3; ++k) {
            const std::string title = songs.FindSongByIndex(k).title;
            expected.push_back(QString::fromStdString(title.substr(0, title.size() - 4)) +
                               " - The Tavoro Jukebox");
        }
        expected.push_back(expected.front());
        EXPECT_EQ(titles, expected);
        const auto changes = std::count(sounds.m_played.begin(), sounds.m_played.end(),
                                        std::string("CHANGESTATION"));
        EXPECT_EQ(changes, 3);
        dlg.close();
    }
    // Closing the window stopped the song; nothing plays on without it.
    EXPECT_TRUE(PumpUntil([&sinks] { return sinks.LiveSinkCount() == 0; }));
}

// Songs that cannot play do not stop the jukebox: among a text file and a cut-off MP3, all named
// *.mp3, the one good song is reached and plays to its end, and the jukebox goes on. A folder
// named *.mp3 is not even taken into the list.
TEST(RealPlayback, TheGoodSongAmongUnplayableOnesPlays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(WriteMp3(folder.filePath("4 good.mp3"), 0.5));
    ASSERT_TRUE(WriteBytes(folder.filePath("1 text.mp3"), "this is not a song\n"));
    ASSERT_TRUE(WriteBytes(folder.filePath("2 cut off.mp3"),
                           ReadBytes(folder.filePath("4 good.mp3")).left(200)));
    ASSERT_TRUE(QDir(folder.path()).mkdir("3 folder.mp3"));
    const CWorkingFolder inFolder(QFile::encodeName(folder.path()).toStdString());
    ASSERT_TRUE(inFolder.Entered());

    CPlayerSinkWatch sinks;
    CAppState app;
    CSongList songs;
    CPlayerSupervisor player;
    CPlaybackEngine engine(player);
    CRecordingSounds sounds;
    CSettingsStore store(QStringLiteral("Quorvel"), QStringLiteral("tavoro-realplayback-test"));
    {
        CJukeboxDlg dlg(app, store, songs, engine, sounds, CJukeboxDlgWindows{});
        dlg.show();
        ASSERT_EQ(songs.SongCount(), 3);
        dlg.Button(CJukeboxDlg::kTurnOn)->click();

        // Until the jukebox has come back round to the first song after the good one.
        std::vector<std::string> titles{dlg.windowTitle().toStdString()};
        const bool bRoundTrip = PumpUntil(
            [&] {
                if (dlg.windowTitle().toStdString() != titles.back())
                    titles.push_back(dlg.windowTitle().toStdString());
                return titles.size() >= 4;
            },
            30000);
        ASSERT_TRUE(bRoundTrip) << "titles seen: " << titles.size();
        const std::vector<std::string> expected = {
            "1 text - The Tavoro Jukebox",
            "2 cut off - The Tavoro Jukebox",
            "4 good - The Tavoro Jukebox",
            "1 text - The Tavoro Jukebox",
        };
        EXPECT_EQ(titles, expected);

        // The good song reached the sound output whole and ended there.
        bool bGoodSongPlayed = false;
        for (int i = 0; i < sinks.SinkCount(); ++i) {
            const auto sink = sinks.Sink(i);
            if (sink->bEos && sink->nBytes > 20000)
                bGoodSongPlayed = true;
        }
        EXPECT_TRUE(bGoodSongPlayed);
        dlg.close();
    }
    EXPECT_TRUE(PumpUntil([&sinks] { return sinks.LiveSinkCount() == 0; }));
}

} // namespace
