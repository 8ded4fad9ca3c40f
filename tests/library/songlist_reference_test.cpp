// The song list answers its quadratic operations in near-linear time. These tests hold it to the
// literal step-by-step walk, on random lists full of equal titles and leftover indexes.
#include "library/songlist.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// The commit walk as the rows describe it: a cursor examines n entries for each of the n rows,
// never reset between rows, wrapping at the end of the list.
void RenumberLiterally(std::vector<CSongEntry>& entries, const std::vector<std::string>& titles)
{
    if (entries.empty())
        return;
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        for (std::size_t step = 0; step < titles.size(); ++step) {
            if (entries[cursor].Title() == titles[i])
                entries[cursor].index = static_cast<std::int32_t>(i);
            cursor = (cursor + 1) % entries.size();
        }
    }
}

std::vector<std::uint64_t> PlayOrderLiterally(const std::vector<CSongEntry>& entries)
{
    std::vector<std::uint64_t> ids;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(entries.size()); ++k) {
        for (const CSongEntry& e : entries) {
            if (e.index == k)
                ids.push_back(e.id);
        }
    }
    return ids;
}

std::vector<std::uint64_t> PlayOrderIds(const CSongList& list)
{
    std::vector<std::uint64_t> ids;
    for (const CSongEntry& e : list.SongsInPlayOrder())
        ids.push_back(e.id);
    return ids;
}

std::vector<std::int32_t> IndexesOf(const std::vector<CSongEntry>& entries)
{
    std::vector<std::int32_t> indexes;
    for (const CSongEntry& e : entries)
        indexes.push_back(e.index);
    return indexes;
}
} // namespace

TEST(SongListReference, FastOperationsMatchTheLiteralWalk)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 400; ++round) {
        // Few distinct titles, so equal titles and titles in no row are common.
        const int nAlphabet = 1 + static_cast<int>(random() % 6);
        auto randomTitle = [&] { return "t" + std::to_string(random() % (nAlphabet + 1)); };

        CSongList list;
        const int nSongs = static_cast<int>(random() % 13);
        for (int i = 0; i < nSongs; ++i)
            list.AppendSong(randomTitle(), "/p" + std::to_string(i));

        for (int operation = 0; operation < 6; ++operation) {
            switch (random() % 3) {
            case 0: {
                // Rows fewer than, as many as, or more than the entries.
                std::vector<std::string> rows(random() % (2 * list.SongCount() + 2));
                for (std::string& row : rows)
                    row = randomTitle();
                std::vector<CSongEntry> expected = list.Entries();
                RenumberLiterally(expected, rows);
                list.RenumberSongsByTitles(rows);
                ASSERT_EQ(IndexesOf(list.Entries()), IndexesOf(expected))
                    << "round " << round << ", " << rows.size() << " rows over " << expected.size()
                    << " entries";
                break;
            }
            case 1:
                list.RemoveSongByTitle(randomTitle(), static_cast<int>(random() % 14));
                break;
            default:
                list.AppendSong(randomTitle(), "/q");
                break;
            }
            ASSERT_EQ(PlayOrderIds(list), PlayOrderLiterally(list.Entries())) << "round " << round;
        }
    }
}

TEST(SongListReference, LargeListWithFewerRowsMatchesTheLiteralWalk)
{
    // Windows that wrap many times around a list far longer than the rows.
    std::mt19937 random(7);
    CSongList list;
    for (int i = 0; i < 997; ++i)
        list.AppendSong("t" + std::to_string(random() % 50), "/p");
    std::vector<std::string> rows(331);
    for (std::string& row : rows)
        row = "t" + std::to_string(random() % 50);
    std::vector<CSongEntry> expected = list.Entries();
    RenumberLiterally(expected, rows);
    list.RenumberSongsByTitles(rows);
    EXPECT_EQ(IndexesOf(list.Entries()), IndexesOf(expected));
}
