// Any sequence of the song list's operations, then a save: the operations agree with their
// plain definitions, and the saved file reads back as every entry exactly once, the play order
// first.
#include "fuzz/fuzzcheck.h"
#include "library/playlistfile.h"
#include "library/songpaths.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// Bounds the work one input can ask for; the loop also ends as soon as the input's bytes run out.
constexpr int kMaxOperations = 64;
// The most titles or ids given to one renumbering. A list can grow to 64 songs, so a renumbering
// may name only part of it.
constexpr std::size_t kMaxRows = 48;

// A path the format can store: a line break or the end-of-data byte cannot be part of a line.
std::string StorablePath(FuzzedDataProvider& input)
{
    std::string path = input.ConsumeRandomLengthString(40);
    // The characters are dropped, not replaced: "a", a line break and "b" become "ab". The path
    // can end up empty.
    path.erase(
        std::remove_if(path.begin(), path.end(), [](char c) { return c == '\n' || c == '\x1a'; }),
        path.end());
    return path;
}

// Usually a title that is in the list, so removals and renumbering find something.
std::string SomeTitle(FuzzedDataProvider& input, const CSongList& list)
{
    // The count is tested first because size() - 1 would wrap round on an empty list.
    if (list.SongCount() > 0 && input.ConsumeBool()) {
        const auto& entries = list.Entries();
        return std::string(
            entries[input.ConsumeIntegralInRange<std::size_t>(0, entries.size() - 1)].Title());
    }
    return TitleFromPath(StorablePath(input));
}

// For k from 0 to count-1, every entry whose index is k, in list order.
std::vector<std::string> PlayOrderByDefinition(const CSongList& list)
{
    std::vector<std::string> paths;
    // Entries that share an index all come out, and one whose index lies outside 0 to count-1 does
    // not. Indexes 1, 0, 1 give the second entry, then the first, then the third.
    for (int k = 0; k < list.SongCount(); ++k)
        for (const CSongEntry& entry : list.Entries())
            if (entry.index == k)
                paths.emplace_back(entry.Path());
    return paths;
}

// True when the indexes are exactly 0 to count-1, each once.
bool IndexesArePermutation(const CSongList& list)
{
    std::vector<int> indexes;
    for (const CSongEntry& entry : list.Entries())
        indexes.push_back(entry.index);
    // Once sorted, each index must equal its position: 2, 0, 1 passes, while 0, 0, 2 fails at
    // position 1. An empty list passes.
    std::sort(indexes.begin(), indexes.end());
    for (std::size_t k = 0; k < indexes.size(); ++k)
        if (indexes[k] != static_cast<int>(k))
            return false;
    return true;
}

void CheckFindByIndex(const CSongList& list, int k)
{
    const CSongRef found = list.FindSongByIndex(k);
    // Each match overwrites the one before, so the last wins; with no match it stays as
    // constructed, and that is what FindSongByIndex must then give.
    CSongRef expected;
    for (const CSongEntry& entry : list.Entries())
        if (entry.index == k)
            expected = {std::string(entry.Title()), std::string(entry.Path())};
    Require(found.title == expected.title && found.path == expected.path,
            "FindSongByIndex gives the last entry in list order with that index");
}

void CheckSave(const CSongList& list)
{
    std::vector<std::string> inPlayOrder;
    for (const CSongEntry& entry : list.SongsInPlayOrder())
        inPlayOrder.emplace_back(entry.Path());
    Require(inPlayOrder == PlayOrderByDefinition(list), "SongsInPlayOrder keeps its definition");

    const std::vector<std::string> saved = DecodePlayList(EncodePlayList(list));
    // Must come before the comparison below, which reads as many elements of saved as the play
    // order has. An entry has one index and enters the play order at most once, so equal sizes are
    // enough.
    Require(saved.size() == list.Entries().size(), "a save writes every entry once");
    Require(std::equal(inPlayOrder.begin(), inPlayOrder.end(), saved.begin()),
            "a save writes the play order first");
    std::vector<std::string> all;
    for (const CSongEntry& entry : list.Entries())
        all.emplace_back(entry.Path());
    // Entries outside the play order have no position checked here, so sorted copies are compared;
    // paths that occur twice must also be saved twice.
    std::vector<std::string> sortedSaved = saved;
    std::sort(all.begin(), all.end());
    std::sort(sortedSaved.begin(), sortedSaved.end());
    Require(all == sortedSaved, "a save loses no song and invents none");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    CSongList list;
    // The id the latest append returned. It is kept when songs are removed or the list is cleared,
    // so later operations can ask for ids that are gone.
    std::uint64_t nLastId = 0;
    for (int op = 0; op < kMaxOperations && input.remaining_bytes() > 0; ++op) {
        switch (input.ConsumeIntegralInRange(0, 6)) {
        case 0: {
            const std::string path = StorablePath(input);
            nLastId = list.AppendSong(TitleFromPath(path), path);
            break;
        }
        case 1: {
            const std::string title = SomeTitle(input, list);
            // Reaches past both ends: with 3 songs the limit runs from -2 to 5.
            const int limit = input.ConsumeIntegralInRange(-2, list.SongCount() + 2);
            const int nBefore = list.SongCount();
            const bool bRemoved = list.RemoveSongByTitle(title, limit);
            Require(list.SongCount() == nBefore - (bRemoved ? 1 : 0),
                    "a removal by title removes one entry or none");
            break;
        }
        case 2: {
            const int nBefore = list.SongCount();
            // Taken before the removal, since the indexes are only required to stay whole if they
            // were whole to begin with.
            const bool bWasPermutation = IndexesArePermutation(list);
            const bool bRemoved =
                list.RemoveSongById(input.ConsumeIntegralInRange<std::uint64_t>(0, nLastId + 1));
            Require(list.SongCount() == nBefore - (bRemoved ? 1 : 0),
                    "a removal by id removes one entry or none");
            if (bWasPermutation)
                Require(IndexesArePermutation(list),
                        "a removal by id keeps the indexes 0 to count-1 whole");
            break;
        }
        case 3: {
            // The titles are drawn independently, so they may repeat or match no song, and there
            // may be none at all.
            std::vector<std::string> titles(input.ConsumeIntegralInRange<std::size_t>(0, kMaxRows));
            for (std::string& title : titles)
                title = SomeTitle(input, list);
            list.RenumberSongsByTitles(titles);
            break;
        }
        case 4: {
            std::vector<std::uint64_t> ids(input.ConsumeIntegralInRange<std::size_t>(0, kMaxRows));
            // Ids from 0 to one past the last one given, repeats included. No check follows here;
            // the save check at the end judges the order that results.
            for (std::uint64_t& id : ids)
                id = input.ConsumeIntegralInRange<std::uint64_t>(0, nLastId + 1);
            list.RenumberSongsByIds(ids);
            break;
        }
        case 5:
            list.ClearSongList();
            Require(list.SongCount() == 0, "a cleared list is empty");
            break;
        // Operation 6. The index runs from -1 to the count, one step outside the list at each end.
        default:
            CheckFindByIndex(list, input.ConsumeIntegralInRange(-1, list.SongCount()));
            break;
        }
    }
    // Also reached when the input is empty, so saving an empty list is checked too.
    CheckSave(list);
    return 0;
}
