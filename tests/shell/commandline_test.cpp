/*
 * Checks how the program's arguments become a CCommandLine and how the user's music folder is
 * found. A table of argument lists covers the options and their misuse; the song test needs real
 * files, because a path counts as a song only when the file is there. Paths are kept as bytes,
 * since a file name need not be valid UTF-8. The last test points the environment at a temporary
 * home and puts it back at the end.
 */
#include "shell/commandline.h"
#include "tests/common/workingfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One argument list and what ParseCommandLine must make of it.
struct CLineCase
{
    // Becomes part of the test's name, so it must be unique and hold nothing but letters, digits
    // and underscores.
    const char* name;
    std::vector<std::string> arguments;
    CCommandLine::EAction action;
    // Bytes and not a QString, so that a name such as "caf\xe9" can be compared unchanged.
    std::string folder;
    QString command;
};

std::string Bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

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
    // An error text is present exactly when the action is kWrong.
    EXPECT_EQ(line.error.isEmpty(), c.action != CCommandLine::kWrong);
}

// The test makes none of these folders: a lone argument that names no file is taken as the start
// folder without a complaint.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CLineCase{"Nothing", {}, CCommandLine::kRun, {}, {}},
        CLineCase{"Folder", {"/music/old"}, CCommandLine::kRun, "/music/old", {}},
        CLineCase{"FolderWithSpaces", {"my songs"}, CCommandLine::kRun, "my songs", {}},
        CLineCase{"FolderNotUtf8", {"/music/caf\xe9"}, CCommandLine::kRun, "/music/caf\xe9", {}},
        CLineCase{"SendCommand", {"--send-command", "64"}, CCommandLine::kSendCommand, {}, "64"},
        CLineCase{"SendCommandWithoutNumber", {"--send-command"}, CCommandLine::kWrong, {}, {}},
        CLineCase{"SendCommandTwice", {"--send-command", "1", "2"}, CCommandLine::kWrong, {}, {}},
        CLineCase{"TwoFolders", {"a", "b"}, CCommandLine::kWrong, {}, {}},
        CLineCase{"UnknownOption", {"--shuffle"}, CCommandLine::kWrong, {}, {}},
        CLineCase{"Help", {"--help"}, CCommandLine::kHelp, {}, {}},
        CLineCase{"ShortHelp", {"-h"}, CCommandLine::kHelp, {}, {}},
        CLineCase{"Version", {"--version"}, CCommandLine::kVersion, {}, {}},
        CLineCase{"VersionWithMore", {"--version", "a"}, CCommandLine::kWrong, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// "Open with": a song file given alone, or after the menu entry's option (its %F), is played;
// its folder is the start folder, scanned as one folder.
TEST(CommandLineSongTest, ASongFileIsPlayedFromItsFolder)
{
    QTemporaryDir folder;
    const std::string song = Bytes(folder.path()) + "/Song \xe9.mp3";
    // A name that is not UTF-8: only its bytes name it.
    std::FILE* file = std::fopen(song.c_str(), "w");
    // Without the file the argument would be read as a folder, and the checks below would fail for
    // the wrong reason.
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // In the last list Other.mp3 does not exist; the first song is the one that counts.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{song}, std::vector<std::string>{"--music-folder", song},
          std::vector<std::string>{"--music-folder", song, Bytes(folder.filePath("Other.mp3"))}}) {
        const CCommandLine line = ParseCommandLine(arguments);
        EXPECT_EQ(line.action, CCommandLine::kRun) << arguments.size();
        EXPECT_EQ(line.song, song);
        EXPECT_EQ(line.folder, Bytes(folder.path()));
        // The option followed by a song does not ask for the music library, as the option alone
        // does.
        EXPECT_FALSE(line.bMusicLibrary);
    }
    // A song named from the current folder is made absolute.
    {
        CWorkingFolder inFolder(Bytes(folder.path()));
        ASSERT_TRUE(inFolder.Entered());
        // Both spellings must give the same path, so the "./" may not remain in it.
        for (const std::string& relative :
             {std::string("Song \xe9.mp3"), std::string("./Song \xe9.mp3")}) {
            const CCommandLine line = ParseCommandLine({relative});
            EXPECT_EQ(line.song, song) << relative;
            EXPECT_EQ(line.folder, Bytes(folder.path()));
        }
    }
    // A folder stays a start folder; a file that is not there is no song.
    EXPECT_TRUE(ParseCommandLine({Bytes(folder.path())}).song.empty());
    // After the option a path that does not exist is an error, unlike a lone argument.
    EXPECT_EQ(ParseCommandLine({"--music-folder", Bytes(folder.filePath("Gone.mp3"))}).action,
              CCommandLine::kWrong);
    // A desktop replaces %F with nothing when the menu entry is started without files, which
    // leaves the option alone.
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
    // Closing writes out the buffered line, so that MusicFolder can read it.
    dirs.close();

    // The file already names Tunes, but the folder does not exist yet. The same call after mkdir
    // finds it, so the first answer must not be remembered.
    EXPECT_EQ(MusicFolder(), home.path());
    QDir(home.path()).mkdir("Tunes");
    EXPECT_EQ(MusicFolder(), home.path() + "/Tunes");

    // Later tests in the same process read these variables too.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
