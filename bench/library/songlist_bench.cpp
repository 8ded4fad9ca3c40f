// A play list of 100,000 songs must be built, put in play order and renumbered (as the editor
// commits its rows) in well under a second each.
#include "library/songlist.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {
// Times four operations on a song list. MakeList fills it with distinct titles, and the play order
// and renumbering cases build theirs before the timed loop, so only the operation itself is
// measured there.
constexpr int kSongs = 100000;

std::string TitleOf(int i)
{
    return "song" + std::to_string(i) + ".mp3";
}

CSongList MakeList()
{
    CSongList list;
    for (int i = 0; i < kSongs; ++i)
        list.AppendSong(TitleOf(i), "/music/album/" + TitleOf(i));
    return list;
}

void BM_AppendSongs(benchmark::State& state)
{
    for (auto _ : state) {
        // Building the title and path strings and destroying the list at the end of each pass
        // count in the time too.
        CSongList list = MakeList();
        benchmark::DoNotOptimize(list.SongCount());
    }
}

void BM_SongsInPlayOrder(benchmark::State& state)
{
    CSongList list = MakeList();
    std::vector<std::string> rows;
    for (int i = 0; i < kSongs; ++i)
        rows.push_back(TitleOf(i));
    // The fixed seed repeats the same shuffle on every run, which keeps timings comparable;
    // without a shuffle the rows would match the append order.
    std::shuffle(rows.begin(), rows.end(), std::mt19937(1));
    list.RenumberSongsByTitles(rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.SongsInPlayOrder());
}

void BM_RenumberSongsByTitles(benchmark::State& state)
{
    CSongList list = MakeList();
    std::vector<std::string> rows;
    // Rows 7 and 50007 both give song7.mp3, while song50000.mp3 and later titles appear in no row.
    for (int i = 0; i < kSongs; ++i)
        rows.push_back(TitleOf(i % (kSongs / 2))); // every title twice, the hard case
    std::shuffle(rows.begin(), rows.end(), std::mt19937(2));
    for (auto _ : state) {
        // From the second pass on, the list already carries the numbers these same rows gave it.
        list.RenumberSongsByTitles(rows);
        benchmark::ClobberMemory();
    }
}

void BM_RenumberSongsByIds(benchmark::State& state)
{
    CSongList list = MakeList();
    std::vector<std::uint64_t> ids;
    // Ids come from the list itself, so each one passed names an existing entry.
    for (const CSongEntry& e : list.Entries())
        ids.push_back(e.id);
    std::shuffle(ids.begin(), ids.end(), std::mt19937(3));
    for (auto _ : state) {
        list.RenumberSongsByIds(ids);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_AppendSongs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongsInPlayOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenumberSongsByTitles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenumberSongsByIds)->Unit(benchmark::kMillisecond);
