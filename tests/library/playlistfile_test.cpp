/*
 * Checks the play list format first on bytes in memory, with EncodePlayList and DecodePlayList,
 * then through real files in a temporary folder. Reading appends to a list, replacing empties it
 * first, and neither may touch it when the file cannot be read. Saving writes the paths alone in
 * play order, so a loaded list gets its titles from the paths and its indexes from the line order.
 */
#include "library/playlistfile.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
using Lines = std::vector<std::string>;

// Lists the songs by index, not by their place in the list, and copies the texts into strings so
// that two lists can be compared as a whole.
std::vector<std::pair<std::string, std::string>> TitlesAndPaths(const CSongList& list)
{
    std::vector<std::pair<std::string, std::string>> songs;
    for (const CSongEntry& e : list.SongsInPlayOrder())
        songs.emplace_back(e.Title(), e.Path());
    return songs;
}
} // namespace

TEST(PlayListFormat, EncodeWritesPlayOrderWithCrLf)
{
    CSongList empty;
    // An empty list must give no bytes at all: a lone line end would read back as one song with an
    // empty path.
    EXPECT_EQ(EncodePlayList(empty), "");

    CSongList list;
    list.AppendSong("A.mp3", "/m/A.mp3");
    list.AppendSong("B.mp3", "/m/B.mp3");
    // Renumbering gives B index 0 and A index 1 although A was appended first, so the output shows
    // that the index decides.
    list.RenumberSongsByTitles({"B.mp3", "A.mp3"});
    EXPECT_EQ(EncodePlayList(list), "/m/B.mp3\r\n/m/A.mp3\r\n");
}

TEST(PlayListFormat, EncodeKeepsEntriesWhoseIndexIsPastTheEnd)
{
    CSongList list;
    for (const char* title : {"A", "B", "C", "D"})
        list.AppendSong(title, std::string("/") + title);
    list.RenumberSongsByTitles({"D", "C", "B", "A"}); // A3 B2 C1 D0
    // Three songs are left with indexes 0, 1 and 3. Looking up 0 to 2 would find D and C, nothing
    // at 2, and lose A.
    ASSERT_TRUE(list.RemoveSongByTitle("B", 4));      // A keeps 3, now past the end
    EXPECT_EQ(EncodePlayList(list), "/D\r\n/C\r\n/A\r\n");
}

TEST(PlayListFormat, EncodeWritesSharedIndexesInListOrder)
{
    CSongList list;
    for (const char* title : {"P", "Q", "R"})
        list.AppendSong(title, std::string("/") + title);
    // Q is named twice and ends with 1; R is not named and still has the 2 it got when appended,
    // which P now shares. No song has index 0, and the tie at 2 goes to P, the earlier in the
    // list.
    list.RenumberSongsByTitles({"Q", "Q", "P"}); // P2 Q1 R2
    EXPECT_EQ(EncodePlayList(list), "/Q\r\n/P\r\n/R\r\n");
}

TEST(PlayListFormat, DecodeCases)
{
    // 5005 bytes, more than Linux's PATH_MAX of 4096, so a line buffer of that size would cut it.
    const std::string longPath = "/" + std::string(5000, 'x') + ".mp3";
    struct Case
    {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    // A line ends at LF and loses one CR right before it; a CR elsewhere belongs to the path.
    // Ctrl-Z drops itself and all that follows: text before it on the same line still counts as a
    // last line ("/b"), but right after a newline it adds no empty line. The NUL case gives its
    // lengths, 6 and 4, because a plain literal would end at the NUL.
    const Case cases[] = {
        {"empty file", "", {}},
        {"CR LF", "/a.mp3\r\n/b.mp3\r\n", {"/a.mp3", "/b.mp3"}},
        {"LF", "/a.mp3\n/b.mp3\n", {"/a.mp3", "/b.mp3"}},
        {"mixed line ends", "/a.mp3\r\n/b.mp3\n/c.mp3\r\n", {"/a.mp3", "/b.mp3", "/c.mp3"}},
        {"last line without a newline", "/a.mp3\r\n/b.mp3", {"/a.mp3", "/b.mp3"}},
        {"only a line without a newline", "/a.mp3", {"/a.mp3"}},
        {"empty line in the middle", "/a/x.mp3\r\n\r\n/y.mp3\r\n", {"/a/x.mp3", "", "/y.mp3"}},
        {"a lone newline", "\n", {""}},
        {"Ctrl-Z ends the data", "/a.mp3\r\n/b\x1A.mp3\r\n/c.mp3\r\n", {"/a.mp3", "/b"}},
        {"Ctrl-Z right after a newline", "/a.mp3\r\n\x1A/b.mp3\r\n", {"/a.mp3"}},
        {"Ctrl-Z first", "\x1A/a.mp3\r\n", {}},
        {"a CR inside a line stays", "/a\rb.mp3\r\n", {"/a\rb.mp3"}},
        {"long line", longPath + "\r\n", {longPath}},
        {"bytes that are not UTF-8", "/m\xE9lodie\xFF.mp3\r\n", {"/m\xE9lodie\xFF.mp3"}},
        {"NUL byte inside a path", std::string("/a\0b\r\n", 6), {std::string("/a\0b", 4)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodePlayList(c.bytes), c.lines) << c.name;
}

TEST(PlayListFile, ReadAppendsSongsWithTitlesFromThePaths)
{
    CTempFolder folder;
    const std::string file = folder.File("list.tvl");
    // Four lines: the empty one still becomes a song, with empty title and path, and the last has
    // neither a slash nor a line end, so the whole of it is the title.
    WriteBytes(file, "/a/x.mp3\r\n\r\n/y.mp3\r\nTUNE.MP3");

    CSongList list;
    list.AppendSong("old.mp3", "/old.mp3");
    ASSERT_TRUE(ReadPlayListFile(file, list));
    ASSERT_EQ(list.SongCount(), 5);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"old.mp3", "/old.mp3"}, {"x.mp3", "/a/x.mp3"},    {"", ""},
        {"y.mp3", "/y.mp3"},     {"TUNE.MP3", "TUNE.MP3"},
    };
    EXPECT_EQ(TitlesAndPaths(list), expected);
}

TEST(PlayListFile, UnreadableFileLeavesTheListAlone)
{
    CTempFolder folder;
    // Not regular files, or too large to be a play list: none is opened for reading, so a
    // device that never ends does not fill the memory and a pipe does not block.
    ASSERT_EQ(mkfifo(folder.File("pipe.tvl").c_str(), 0600), 0);
    // The link itself is no device, so the file type has to be judged after following it.
    std::filesystem::create_symlink("/dev/zero", folder.Path() / "zero.tvl");
    std::filesystem::create_symlink("missing.tvl", folder.Path() / "dangling.tvl");
    {
        // The unnamed stream closes at the end of this statement, so the line is on file before
        // the resize. A reader that took just the start of the file would find a song here.
        std::ofstream(folder.File("huge.tvl")) << "/a.mp3\r\n";
        // One byte over the limit is enough; the file grows by zero bytes without their being
        // written out.
        std::filesystem::resize_file(folder.File("huge.tvl"), kMaxPlayListBytes + 1);
    }
    for (const std::string& path :
         {folder.File("missing.tvl"), folder.Path().string(), std::string("/dev/zero"),
          folder.File("zero.tvl"), folder.File("pipe.tvl"), folder.File("dangling.tvl"),
          folder.File("huge.tvl")}) {
        // A new list for each path, with one song in it: the count shows both a song added and a
        // list cleared too early.
        CSongList list;
        list.AppendSong("keep.mp3", "/keep.mp3");
        EXPECT_FALSE(ReadPlayListFile(path, list)) << path;
        EXPECT_FALSE(ReplaceSongListFromFile(path, list)) << path;
        ASSERT_EQ(list.SongCount(), 1) << path;
        EXPECT_EQ(list.Entries()[0].Path(), "/keep.mp3");
    }
}

TEST(PlayListFile, ReplaceClearsOnlyAfterTheFileWasRead)
{
    CTempFolder folder;
    const std::string file = folder.File("list.tvl");
    WriteBytes(file, "/n/one.mp3\r\n/n/two.mp3\r\n");
    CSongList list;
    list.AppendSong("old.mp3", "/old.mp3");
    list.AppendSong("older.mp3", "/older.mp3");

    ASSERT_TRUE(ReplaceSongListFromFile(file, list));
    const std::vector<std::pair<std::string, std::string>> expected = {{"one.mp3", "/n/one.mp3"},
                                                                       {"two.mp3", "/n/two.mp3"}};
    EXPECT_EQ(TitlesAndPaths(list), expected);
    // The indexes start again at 0; songs appended to the two old ones would have got 2 and 3.
    EXPECT_EQ(list.Entries()[0].index, 0);
    EXPECT_EQ(list.Entries()[1].index, 1);

    // The list holds two songs at this point, so success must also clear it, unlike the failed
    // reads, which return false and keep the songs.
    WriteBytes(file, "");
    ASSERT_TRUE(ReplaceSongListFromFile(file, list));
    EXPECT_EQ(list.SongCount(), 0) << "an empty file is a readable, empty play list";
}

TEST(PlayListFile, SaveThenLoadKeepsPlayOrderAndPaths)
{
    CTempFolder folder;
    const std::string file = folder.File("round trip.tvl");
    const std::string longPath = "/" + std::string(5000, 'q') + "/long.mp3";
    CSongList saved;
    saved.AppendSong("A.mp3", "/m/A.mp3");
    saved.AppendSong("long.mp3", longPath);
    saved.AppendSong("m\xE9lodie.mp3", "/m/m\xE9lodie.mp3");
    saved.AppendSong("TUNE.MP3", "/X/SONGS/TUNE.MP3");
    // Play order now differs from list order: TUNE.MP3 is 0, long.mp3 1, A.mp3 2 and the last 3.
    saved.RenumberSongsByTitles({"TUNE.MP3", "long.mp3", "A.mp3", "m\xE9lodie.mp3"});
    ASSERT_TRUE(WritePlayListFile(file, saved));

    CSongList loaded;
    ASSERT_TRUE(ReadPlayListFile(file, loaded));
    EXPECT_EQ(TitlesAndPaths(loaded), TitlesAndPaths(saved));
    // The saved play order has become the list order: A.mp3, first in the saved list with index 2,
    // is now third and still has index 2.
    for (std::size_t i = 0; i < loaded.Entries().size(); ++i)
        EXPECT_EQ(loaded.Entries()[i].index, static_cast<std::int32_t>(i));
}

TEST(PlayListFile, EmptyListSavesAZeroByteFile)
{
    CTempFolder folder;
    const std::string file = folder.File("empty.tvl");
    // Old content makes sure that saving an empty list replaces the file rather than leaving it as
    // it was.
    WriteBytes(file, "something old\r\n");
    ASSERT_TRUE(WritePlayListFile(file, CSongList()));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    CSongList loaded;
    ASSERT_TRUE(ReadPlayListFile(file, loaded));
    EXPECT_EQ(loaded.SongCount(), 0);
}

TEST(PlayListFile, ALinkToAPlayListReadsTheList)
{
    CTempFolder folder;
    WriteBytes(folder.File("real.tvl"), "/a.mp3\r\n");
    // The target is relative to the folder of the link, not to the working directory of the test.
    std::filesystem::create_symlink("real.tvl", folder.Path() / "link.tvl");
    CSongList list;
    ASSERT_TRUE(ReadPlayListFile(folder.File("link.tvl"), list));
    EXPECT_EQ(list.SongCount(), 1);
}

// A path may hold any byte but NUL on Linux. The two the format cannot hold are left out and
// named; everything else reads back exactly, in order.
TEST(PlayListFile, SaveWritesOnlyWhatReadsBackTheSame)
{
    const std::vector<std::string> paths = {
        "/m/first.mp3",
        "/m/line\nbreak.mp3",
        "/m/after.mp3",
        "/m/ctrl\x1Az.mp3",
        "/m/return\r.mp3",
        "/m/ends in return\r",
        "",
        "/m/tab\t.mp3",
        "/m/\xFF\xFEnot utf8.mp3",
        "/m/last.mp3\n",
        "/m/very last.mp3",
    };
    CSongList saved;
    // All titles are the same because the file does not hold them; the indexes follow the order of
    // appending, so play order is the order of the paths above.
    for (const std::string& path : paths)
        saved.AppendSong("t", path);
    CTempFolder folder;
    const std::string file = folder.File("list.tvl");
    std::vector<std::string> unstorable;
    // Leaving paths out does not make the save fail; the third argument is how the caller learns
    // of them.
    ASSERT_TRUE(WritePlayListFile(file, saved, &unstorable));

    CSongList loaded;
    ASSERT_TRUE(ReadPlayListFile(file, loaded));
    std::vector<std::string> expected;
    for (const std::string& path : paths) {
        // Written out, a newline would split one path into two songs, and a Ctrl-Z would end the
        // list there. Three of the eleven paths go and eight stay, among them the one ending in
        // CR: it is followed by CR LF, and reading takes off just one CR.
        if (path.find_first_of("\n\x1A") == std::string::npos)
            expected.push_back(path);
    }
    std::vector<std::string> read;
    for (const CSongEntry& e : loaded.SongsInPlayOrder())
        read.emplace_back(e.Path());
    EXPECT_EQ(read, expected);
    EXPECT_EQ(unstorable, (std::vector<std::string>{"/m/line\nbreak.mp3", "/m/ctrl\x1Az.mp3",
                                                    "/m/last.mp3\n"}));
}
