/*
 * Exercises the song list through small hand-traced cases, where every entry has two positions:
 * its place in the list, which is append order, and its index, which decides when it plays. Lists
 * are built by appending, so each index starts equal to its place; removal and renumbering then
 * pull the two apart, and the helpers flatten the result into plain vectors to compare. The cases
 * fix how indexes with gaps, duplicates or values past the count affect lookup and play order, and
 * how removal by title differs from removal by id.
 */
#include "library/songlist.h"

#include <gtest/gtest.h>

#include <utility>

namespace {
using Titles = std::vector<std::string>;
using Indexes = std::vector<std::int32_t>;

// The n-th title gets index n, and the expected values below rely on that. Each path ends with its
// title, so these lists cover only the shape where the title is the path's tail.
CSongList MakeList(const Titles& titles)
{
    CSongList list;
    for (const std::string& title : titles)
        list.AppendSong(title, "/music/" + title);
    return list;
}

// Indexes come out in list order, not play order: {2, 1, 0} means that the first appended entry
// plays last.
Indexes IndexesOf(const CSongList& list)
{
    Indexes indexes;
    for (const CSongEntry& e : list.Entries())
        indexes.push_back(e.index);
    return indexes;
}

Titles TitlesInPlayOrder(const CSongList& list)
{
    Titles titles;
    // The titles are copied into strings, so the result does not depend on the entries this loop
    // walks. emplace_back is needed because a string view converts to std::string only explicitly.
    for (const CSongEntry& e : list.SongsInPlayOrder())
        titles.emplace_back(e.Title());
    return titles;
}
} // namespace

// Numbering restarts at 0 once the list is empty, whether single removals or a clear emptied it,
// but ids do not restart. A caller that still holds an old id therefore cannot hit a newer entry
// by mistake.
TEST(SongList, AppendNumbersFromZeroAfterTheListWasEmptied)
{
    CSongList list = MakeList({"a.mp3", "b.mp3"});
    ASSERT_TRUE(list.RemoveSongByTitle("b.mp3", 2));
    ASSERT_TRUE(list.RemoveSongByTitle("a.mp3", 1));
    const auto idFirst = list.AppendSong("c.mp3", "/c.mp3");
    const auto idSecond = list.AppendSong("d.mp3", "/d.mp3");
    EXPECT_EQ(IndexesOf(list), (Indexes{0, 1}));
    EXPECT_NE(idFirst, idSecond);

    list.ClearSongList();
    const auto idAfterClear = list.AppendSong("e.mp3", "/e.mp3");
    EXPECT_EQ(IndexesOf(list), (Indexes{0}));
    EXPECT_NE(idAfterClear, idFirst) << "an id must never name a different entry later";
    EXPECT_NE(idAfterClear, idSecond);
}

// Removal by title leaves the other indexes alone: A0 B1 C2 becomes A0 C2. Play order takes only
// indexes below the count, now 2, so C is still in the list but is not played.
TEST(SongList, RemoveByTitleLeavesAHoleInThePlayOrder)
{
    CSongList list = MakeList({"A", "B", "C"});
    ASSERT_TRUE(list.RemoveSongByTitle("B", 3));

    const CSongRef missing = list.FindSongByIndex(1);
    EXPECT_EQ(missing.title, "");
    EXPECT_EQ(missing.path, "");
    // Id 0 stands for no entry, so a caller can tell a miss from a real song.
    EXPECT_EQ(missing.id, 0u);
    EXPECT_EQ(TitlesInPlayOrder(list), (Titles{"A"})) << "C's index 2 is not below the count 2";
    EXPECT_EQ(IndexesOf(list), (Indexes{0, 2}));
}

// The limit counts entries from the front of the list, not play positions, and at most one entry
// is removed per call. With {"A", "B", "C"} and limit 2, C is out of reach and the call returns
// false without changing anything.
TEST(SongList, RemoveByTitleLooksOnlyAtTheFirstLimitEntries)
{
    struct Case
    {
        const char* name;
        Titles titles;
        std::string remove;
        int limit;
        bool removed;
        Titles remaining;
    };
    const Case cases[] = {
        {"match inside the limit", {"A", "B", "C"}, "B", 2, true, {"A", "C"}},
        {"match beyond the limit", {"A", "B", "C"}, "C", 2, false, {"A", "B", "C"}},
        {"limit larger than the list", {"A", "B"}, "B", 10, true, {"A"}},
        {"limit zero", {"A"}, "A", 0, false, {"A"}},
        {"negative limit", {"A"}, "A", -1, false, {"A"}},
        {"first of two equal titles", {"X", "A", "X"}, "X", 3, true, {"A", "X"}},
        {"case differs", {"a.mp3"}, "A.mp3", 1, false, {"a.mp3"}},
        {"empty list", {}, "A", 5, false, {}},
    };
    for (const Case& c : cases) {
        CSongList list = MakeList(c.titles);
        EXPECT_EQ(list.RemoveSongByTitle(c.remove, c.limit), c.removed) << c.name;
        Titles remaining;
        for (const CSongEntry& e : list.Entries())
            remaining.emplace_back(e.Title());
        EXPECT_EQ(remaining, c.remaining) << c.name;
    }
}

TEST(SongList, RemovingTheFirstOfTwoEqualTitlesKeepsTheSecondEntry)
{
    CSongList list;
    list.AppendSong("x.mp3", "/one/x.mp3");
    list.AppendSong("x.mp3", "/two/x.mp3");
    ASSERT_TRUE(list.RemoveSongByTitle("x.mp3", 2));
    // Stops the test here if the count is wrong, since the next lines read entry 0.
    ASSERT_EQ(list.SongCount(), 1);
    EXPECT_EQ(list.Entries()[0].Path(), "/two/x.mp3");
    // The survivor keeps index 1 although it is now the only entry; nothing moves down to 0.
    EXPECT_EQ(list.Entries()[0].index, 1);
}

TEST(SongList, TitlesAreComparedExactlyAndCaseSensitively)
{
    // The accented letter is two UTF-8 bytes. The last lookup of it changes only the ASCII
    // letters, so it fails on those.
    const CSongList list = MakeList({"Song.mp3", "caf\xC3\xA9.mp3"});
    EXPECT_TRUE(list.IsTitleInSongList("Song.mp3"));
    EXPECT_FALSE(list.IsTitleInSongList("song.mp3"));
    EXPECT_FALSE(list.IsTitleInSongList("Song.mp"));
    EXPECT_FALSE(list.IsTitleInSongList("Song.mp3 "));
    EXPECT_TRUE(list.IsTitleInSongList("caf\xC3\xA9.mp3"));
    EXPECT_FALSE(list.IsTitleInSongList("CAF\xC3\xA9.mp3"));
    // An empty title gets no special treatment: with no entry holding it, the answer is false.
    EXPECT_FALSE(CSongList().IsTitleInSongList(""));
}

TEST(SongList, FindByIndexGivesTheLastMatchInListOrder)
{
    CSongList list;
    list.AppendSong("one.mp3", "/a/one.mp3");
    list.AppendSong("one.mp3", "/b/one.mp3");
    list.AppendSong("two.mp3", "/two.mp3");
    // Both "one.mp3" entries take the index of the last row that shows the title.
    list.RenumberSongsByTitles({"two.mp3", "one.mp3", "one.mp3"});
    EXPECT_EQ(IndexesOf(list), (Indexes{2, 2, 0}));

    const CSongRef found = list.FindSongByIndex(2);
    EXPECT_EQ(found.title, "one.mp3");
    EXPECT_EQ(found.path, "/b/one.mp3");
    EXPECT_EQ(found.id, list.Entries()[1].id) << "the last entry in list order with index 2";
    EXPECT_EQ(list.FindSongByIndex(1).path, "") << "row 1's place is held by no entry";
    EXPECT_EQ(list.FindSongByIndex(-1).path, "");
    EXPECT_EQ(list.FindSongByIndex(3).path, "");
}

TEST(SongList, PlayOrderYieldsSharedIndexesInListOrderAndSkipsTooLargeOnes)
{
    CSongList list = MakeList({"A", "B", "C", "D"});
    list.RenumberSongsByTitles({"C", "B", "A", "D"});
    EXPECT_EQ(TitlesInPlayOrder(list), (Titles{"C", "B", "A", "D"}));

    list.RenumberSongsByTitles({"A", "B", "C", "D"});
    ASSERT_TRUE(list.RemoveSongByTitle("A", 4));
    // Indexes now B1 C2 D3 with count 3: D is past the end and is not yielded.
    EXPECT_EQ(TitlesInPlayOrder(list), (Titles{"B", "C"}));

    CSongList shared = MakeList({"P", "Q", "R"});
    // P takes its last row, 2, which R (in no row) already holds: P and R share index 2.
    shared.RenumberSongsByTitles({"Q", "Q", "P"});
    // Q is shown by rows 0 and 1 and keeps the later one, so no entry holds index 0. Play order
    // passes over that gap, then yields P before R because P comes first in the list.
    ASSERT_EQ(IndexesOf(shared), (Indexes{2, 1, 2}));
    EXPECT_EQ(TitlesInPlayOrder(shared), (Titles{"Q", "P", "R"}));
    EXPECT_TRUE(CSongList().SongsInPlayOrder().empty());
}

// With n rows, each row examines the next n entries from a cursor that starts at 0, wraps at the
// end of the list and is not reset between rows. A matching entry takes the row's number, and a
// later match overwrites an earlier one. With four rows B, C, A, B over A, B, C, B gets 0 and then
// 3.
TEST(SongList, RenumberByTitlesFollowsTheWanderingCursor)
{
    struct Case
    {
        const char* name;
        Titles entries;
        Titles rows;
        Indexes expected;
    };
    const Case cases[] = {
        {"as many rows as entries: a plain reorder", {"A", "B", "C"}, {"C", "A", "B"}, {1, 2, 0}},
        {"an entry in no row keeps its index", {"A", "B", "C"}, {"C", "A", "Z"}, {1, 1, 0}},
        {"equal titles take the last row showing them",
         {"X", "A", "X"},
         {"X", "A", "X"},
         {2, 1, 2}},
        {"case matters", {"a", "A"}, {"A", "a"}, {1, 0}},
        // Rows examine positions {0,1} then {2,3}: neither window holds its title.
        {"fewer rows: only the examined window counts",
         {"A", "B", "C", "D"},
         {"C", "A"},
         {0, 1, 2, 3}},
        // Windows {0,1,2}, {3,4,0}, {1,2,3}: A found by row 1, B by row 2, E never.
        {"fewer rows: the window wraps at the end",
         {"A", "B", "C", "D", "E"},
         {"E", "A", "B"},
         {1, 2, 2, 3, 4}},
        // Four rows over three entries: every window covers the whole list.
        {"more rows than entries", {"A", "B", "C"}, {"B", "C", "A", "B"}, {2, 3, 1}},
        {"no rows", {"A", "B"}, {}, {0, 1}},
        {"no entries", {}, {"A"}, {}},
    };
    for (const Case& c : cases) {
        CSongList list = MakeList(c.entries);
        list.RenumberSongsByTitles(c.rows);
        EXPECT_EQ(IndexesOf(list), c.expected) << c.name;
    }
}

// Unlike removal by title, removal by id lowers every higher index by one. Taking out B1 from D0
// B1 A2 C3 leaves D0 A1 C2, so all three remaining songs still play, in the same order.
TEST(SongList, RemoveByIdClosesTheGapInThePlayOrder)
{
    CSongList list;
    const auto idA = list.AppendSong("track01.mp3", "/a/track01.mp3");
    const auto idB = list.AppendSong("track01.mp3", "/b/track01.mp3");
    const auto idC = list.AppendSong("c.mp3", "/c.mp3");
    const auto idD = list.AppendSong("d.mp3", "/d.mp3");
    list.RenumberSongsByIds({idD, idB, idA, idC}); // D0 B1 A2 C3

    ASSERT_TRUE(list.RemoveSongById(idB));
    ASSERT_EQ(list.SongCount(), 3);
    EXPECT_EQ(list.Entries()[0].Path(), "/a/track01.mp3") << "the other equal title survives";
    EXPECT_EQ(IndexesOf(list), (Indexes{1, 2, 0}));
    Titles paths;
    for (const CSongEntry& e : list.SongsInPlayOrder())
        paths.emplace_back(e.Path());
    EXPECT_EQ(paths, (Titles{"/d.mp3", "/a/track01.mp3", "/c.mp3"}));

    EXPECT_FALSE(list.RemoveSongById(idB)) << "already gone";
    EXPECT_FALSE(list.RemoveSongById(0));
    EXPECT_EQ(list.SongCount(), 3);
}

TEST(SongList, RenumberByIdsLeavesUnnamedEntriesAndIgnoresUnknownIds)
{
    CSongList list;
    const auto idA = list.AppendSong("a", "/a");
    list.AppendSong("b", "/b");
    const auto idC = list.AppendSong("c", "/c");
    // The unknown id still uses up position 1, so a gets 2 rather than 1. Entry b is not named and
    // keeps its own 1.
    list.RenumberSongsByIds({idC, 999999, idA});
    EXPECT_EQ(IndexesOf(list), (Indexes{2, 1, 0}));
}

TEST(SongList, EntriesCarryTitleAndPathAsGiven)
{
    CSongList list;
    // The path is 5008 bytes, longer than the usual Linux limit of 4096, so a fixed path buffer
    // would show up here.
    const std::string longPath = "/" + std::string(5000, 'p') + "/x.mp3";
    list.AppendSong("x.mp3", longPath);
    EXPECT_EQ(list.FindSongByIndex(0).path, longPath) << "no truncation of long paths";
}

// An entry keeps one text: the title is a view of the path's tail when the path ends with it,
// and is kept after the path otherwise. Every shape must give back exactly what was appended,
// also after the list has grown (entries move) and in the copies handed out.
TEST(SongList, TitleAndPathSurviveEveryShapeGrowthAndCopies)
{
    struct CCase
    {
        const char* szName;
        std::string title;
        std::string path;
    };
    // Short and long paths both appear because short text may be stored inside the object that
    // holds it, where a view would dangle once the entry moved. The case "x" in "/x/y" catches a
    // search that accepts a match anywhere in the path instead of only at its end.
    const CCase cases[] = {
        {"title ends a long path", "Track 07 of the set.mp3",
         "/home/listener/Music/Some Artist/Track 07 of the set.mp3"},
        {"title ends a short path", "a.mp3", "/a.mp3"},
        {"title is the whole path", "b.mp3", "b.mp3"},
        {"title not in the path", "shown.mp3", "/music/played.mp3"},
        {"title longer than the path", "a much longer title than the path.mp3", "/p"},
        {"title in the path but not at its end", "x", "/x/y"},
        {"empty title", "", "/music/untitled/"},
        {"empty path", "orphan.mp3", ""},
    };
    CSongList list;
    for (const CCase& c : cases)
        list.AppendSong(c.title, c.path);
    // Enough further entries to move the first ones several times.
    for (int i = 0; i < 1000; ++i)
        list.AppendSong("filler.mp3", "/filler/" + std::to_string(i) + "/filler.mp3");

    // Nothing was removed or renumbered, so play order equals list order and copies[i] belongs to
    // cases[i]. The same holds for the lookup by index i below.
    const std::vector<CSongEntry> copies = list.SongsInPlayOrder();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const CCase& c = cases[i];
        EXPECT_EQ(list.Entries()[i].Title(), c.title) << c.szName;
        EXPECT_EQ(list.Entries()[i].Path(), c.path) << c.szName;
        EXPECT_EQ(copies[i].Title(), c.title) << c.szName;
        EXPECT_EQ(copies[i].Path(), c.path) << c.szName;
        const CSongRef found = list.FindSongByIndex(static_cast<int>(i));
        EXPECT_EQ(found.title, c.title) << c.szName;
        EXPECT_EQ(found.path, c.path) << c.szName;
        // This includes the empty title, which is found here because an entry really holds it.
        EXPECT_TRUE(list.IsTitleInSongList(c.title)) << c.szName;
    }
}
