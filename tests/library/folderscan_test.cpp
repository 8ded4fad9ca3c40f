#include "library/folderscan.h"

#include "tempfolder.h"
#include "tests/common/workingfolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

TEST(FolderScan, TakesMp3FilesInAnyCaseWithAbsolutePaths)
{
    CTempFolder folder;
    WriteBytes(folder.File("a.mp3"), "x");
    WriteBytes(folder.File("b.MP3"), "x");
    WriteBytes(folder.File("x.txt"), "x");
    WriteBytes(folder.File("mp3"), "x");
    std::filesystem::create_directory(folder.Path() / "c.mp3");

    CSongList list;
    ScanFolderForSongs(folder.Path().string(), list);

    ASSERT_EQ(list.SongCount(), 2);
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < list.Entries().size(); ++i) {
        const CSongEntry& e = list.Entries()[i];
        EXPECT_EQ(e.index, static_cast<std::int32_t>(i));
        EXPECT_EQ(e.Path(), folder.File(std::string(e.Title())))
            << "absolute path of " << e.Title();
        titles.emplace_back(e.Title());
    }
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"a.mp3", "b.MP3"}));
}

// Only a regular file, or a link to one, can be a song: opening a FIFO waits for a writer
// forever, and a folder, a socket or a device never plays. Nothing is opened to find out.
TEST(FolderScan, SkipsWhatIsNotARegularFile)
{
    namespace fs = std::filesystem;
    CTempFolder folder;
    WriteBytes(folder.File("song.mp3"), "x");
    fs::create_symlink(folder.File("song.mp3"), folder.Path() / "link to song.mp3");
    fs::create_directory(folder.Path() / "folder.mp3");
    ASSERT_EQ(mkfifo(folder.File("fifo.mp3").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder.File("socket.mp3");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink("/dev/zero", folder.Path() / "device.mp3");
    fs::create_symlink(folder.File("gone.mp3"), folder.Path() / "dangling.mp3");
    fs::create_symlink(folder.File("loop.mp3"), folder.Path() / "loop.mp3");

    CSongList list;
    ScanFolderForSongs(folder.Path().string(), list);
    close(sock);

    std::vector<std::string> titles;
    for (const CSongEntry& e : list.Entries())
        titles.emplace_back(e.Title());
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"link to song.mp3", "song.mp3"}));
}

// Whatever order the file system keeps, the songs play in the order a file manager shows them.
TEST(FolderScan, SongsPlayInNameOrder)
{
    const std::vector<std::string> inNameOrder = {
        "01 Intro.mp3", "A.mp3",        "b.mp3",        "c.MP3",         "Track 1.mp3",
        "track 2.mp3",  "Track 3.mp3",  "track 4.mp3",  "Track 5.mp3",   "Track 9.mp3",
        "Track 10.mp3", "track 11.mp3", "Track 20.mp3", "Track 100.mp3",
    };
    CTempFolder folder;
    // Made in an order of their own.
    for (std::size_t i = 0; i < inNameOrder.size(); ++i)
        WriteBytes(folder.File(inNameOrder[(i * 5 + 3) % inNameOrder.size()]), "x");
    WriteBytes(folder.File("Track 6.txt"), "x");

    CSongList list;
    ScanFolderForSongs(folder.Path().string(), list);

    std::vector<std::string> titles;
    for (const CSongEntry& e : list.SongsInPlayOrder())
        titles.emplace_back(e.Title());
    EXPECT_EQ(titles, inNameOrder);
}

TEST(FolderScan, RelativeFolderGivesAbsolutePaths)
{
    CTempFolder folder;
    WriteBytes(folder.File("tune.Mp3"), "x");
    CSongList list;
    {
        const CWorkingFolder inFolder(folder.Path());
        ASSERT_TRUE(inFolder.Entered());
        ScanFolderForSongs(".", list);
    }

    ASSERT_EQ(list.SongCount(), 1);
    EXPECT_EQ(list.Entries()[0].Path(), folder.File("tune.Mp3"));
}

TEST(FolderScan, AppendsAfterWhatTheListHolds)
{
    CTempFolder folder;
    WriteBytes(folder.File("new.mp3"), "x");
    CSongList list;
    list.AppendSong("old.mp3", "/old.mp3");
    ScanFolderForSongs(folder.Path().string(), list);
    ASSERT_EQ(list.SongCount(), 2);
    EXPECT_EQ(list.Entries()[1].Title(), "new.mp3");
    EXPECT_EQ(list.Entries()[1].index, 1);
}

TEST(FolderScan, MissingOrEmptyFolderAddsNothing)
{
    CTempFolder folder;
    CSongList list;
    ScanFolderForSongs(folder.File("no-such-folder"), list);
    ScanFolderForSongs(folder.Path().string(), list);
    WriteBytes(folder.File("plain.mp3"), "x");
    ScanFolderForSongs(folder.File("plain.mp3"), list); // a file, not a folder
    EXPECT_EQ(list.SongCount(), 0);
}

namespace {
// The songs of the list as their paths below the folder, in play order.
std::vector<std::string> RelativePaths(const CSongList& list, const std::filesystem::path& base)
{
    std::vector<std::string> paths;
    for (int k = 0; k < list.SongCount(); ++k)
        paths.push_back(
            std::filesystem::path(list.FindSongByIndex(k).path).lexically_relative(base).string());
    return paths;
}
} // namespace

// A library laid out as people keep music: one folder per artist and album, at any depth.
TEST(MusicLibraryScan, TakesSongsAtAnyDepthInNaturalOrderFolderByFolder)
{
    namespace fs = std::filesystem;
    CTempFolder folder;
    const fs::path& base = folder.Path();
    for (const char* dir : {"Band/Album 2", "Band/Album 10", "band - live", "Zed/Disc 1/Extra"})
        fs::create_directories(base / dir);
    for (const char* song :
         {"Band/Album 10/01 Start.mp3", "Band/Album 2/10 End.mp3", "Band/Album 2/9 Middle.MP3",
          "Band/Album 2/cover.jpg", "band - live/1 Live.mp3", "Top.mp3",
          "Zed/Disc 1/Extra/Bonus.mp3", "Zed/Disc 1/2 Two.mp3"})
        WriteBytes((base / song).string(), "x");

    CSongList list;
    ScanMusicLibrary(base.string(), list);

    EXPECT_EQ(
        RelativePaths(list, base),
        (std::vector<std::string>{"Band/Album 2/9 Middle.MP3", "Band/Album 2/10 End.mp3",
                                  "Band/Album 10/01 Start.mp3", "band - live/1 Live.mp3", "Top.mp3",
                                  "Zed/Disc 1/2 Two.mp3", "Zed/Disc 1/Extra/Bonus.mp3"}));
    EXPECT_EQ(list.FindSongByIndex(0).title, "9 Middle.MP3");
    EXPECT_TRUE(fs::path(list.FindSongByIndex(0).path).is_absolute());
}

// A link to a folder may loop back or lead anywhere on the disk; a hidden folder holds what the
// user does not see (a trash, a program's cache). Links to song files are songs, as in the
// one-folder scan, and a FIFO below is skipped without being opened.
TEST(MusicLibraryScan, SkipsLinksToFoldersHiddenFoldersAndWhatIsNotAFile)
{
    namespace fs = std::filesystem;
    CTempFolder folder;
    CTempFolder elsewhere;
    const fs::path& base = folder.Path();
    fs::create_directories(base / "Album");
    fs::create_directories(base / ".Trash/Old");
    WriteBytes((base / "Album/1 Song.mp3").string(), "x");
    WriteBytes((base / ".Trash/Old/Gone.mp3").string(), "x");
    WriteBytes((elsewhere.Path() / "Far.mp3").string(), "x");
    fs::create_directory_symlink(base, base / "Album/Loop");
    fs::create_directory_symlink(elsewhere.Path(), base / "Far Away");
    fs::create_symlink(base / "Album/1 Song.mp3", base / "Album/2 Link.mp3");
    ASSERT_EQ(mkfifo((base / "Album/3 Fifo.mp3").c_str(), 0600), 0);

    CSongList list;
    ScanMusicLibrary(base.string(), list);

    EXPECT_EQ(RelativePaths(list, base),
              (std::vector<std::string>{"Album/1 Song.mp3", "Album/2 Link.mp3"}));
}
