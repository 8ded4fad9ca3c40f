#include "shell/commandline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CLineCase
{
    const char* name;
    QStringList arguments;
    CCommandLine::EAction action;
    QString folder;
    QString command;
};

class CommandLineTest : public ::testing::TestWithParam<CLineCase>
{
};

TEST_P(CommandLineTest, ReadsWhatIsAskedFor)
{
    const CLineCase& c = GetParam();
    const CCommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.folder, c.folder);
    EXPECT_EQ(line.command, c.command);
    EXPECT_EQ(line.error.isEmpty(), c.action != CCommandLine::kWrong);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CLineCase{"Nothing", {}, CCommandLine::kRun, {}, {}},
        CLineCase{"Folder", {"/music/old"}, CCommandLine::kRun, "/music/old", {}},
        CLineCase{"FolderWithSpaces", {"my songs"}, CCommandLine::kRun, "my songs", {}},
        CLineCase{"SendCommand", {"--send-command", "64"}, CCommandLine::kSendCommand, {}, "64"},
        CLineCase{"SendCommandWithoutNumber", {"--send-command"}, CCommandLine::kWrong, {}, {}},
        CLineCase{"SendCommandTwice", {"--send-command", "1", "2"}, CCommandLine::kWrong, {}, {}},
        CLineCase{"TwoFolders", {"a", "b"}, CCommandLine::kWrong, {}, {}},
        CLineCase{"UnknownOption", {"--shuffle"}, CCommandLine::kWrong, {}, {}},
        CLineCase{"Help", {"--help"}, CCommandLine::kHelp, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// "Open with": a song file given alone, or after the menu entry's option (its %F), is played;
// its folder is the start folder, scanned as one folder.
TEST(CommandLineSongTest, ASongFileIsPlayedFromItsFolder)
{
    QTemporaryDir folder;
    const QString song = folder.filePath("Song.mp3");
    QFile file(song);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QStringList& arguments :
         {QStringList{song}, QStringList{"--music-folder", song},
          QStringList{"--music-folder", song, folder.filePath("Other.mp3")}}) {
        const CCommandLine line = ParseCommandLine(arguments);
        EXPECT_EQ(line.action, CCommandLine::kRun) << arguments.join(' ').toStdString();
        EXPECT_EQ(line.song, song);
        EXPECT_EQ(line.folder, folder.path());
        EXPECT_FALSE(line.bMusicLibrary);
    }
    // A folder stays a start folder; a file that is not there is no song.
    EXPECT_TRUE(ParseCommandLine({folder.path()}).song.isEmpty());
    EXPECT_EQ(ParseCommandLine({"--music-folder", folder.filePath("Gone.mp3")}).action,
              CCommandLine::kWrong);
    EXPECT_TRUE(ParseCommandLine({"--music-folder"}).bMusicLibrary);
}

// The music folder comes from the XDG user-dirs file; a missing one falls back to home.
TEST(MusicFolderTest, IsTheXdgMusicFolderOrHome)
{
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    QDir(home.path()).mkpath(".config");
    QFile dirs(home.path() + "/.config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    dirs.close();

    EXPECT_EQ(MusicFolder(), home.path());
    QDir(home.path()).mkdir("Tunes");
    EXPECT_EQ(MusicFolder(), home.path() + "/Tunes");

    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
