// A remembered play list of 100,000 songs: how long the jukebox takes to load it at start, and
// how much memory its songs then hold. Targets: under 60 ms, at most 200 bytes a song.
// The memory counters are measured once, on the first load in the process: heap_per_song is
// what the loaded list keeps allocated (malloc's own overhead included), rss_per_song how much
// the process grew, which also counts what the load used on the way and did not give back.
#include "library/playlistfile.h"
#include "library/songlist.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
constexpr int kSongs = 100000;

// Paths as a music folder holds them: artist and album folders, numbered tracks.
std::string MakePlayListFile()
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "tavoro-bench-100k.tvl").string();
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < kSongs; ++i) {
        out << "/home/listener/Music/Artist " << i / 500 << "/Album " << i / 12 % 40 << "/"
            << i % 12 + 1 << " Song number " << i << ".mp3\r\n";
    }
    return path;
}

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::size_t ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE));
}

void BM_LoadPlayList100k(benchmark::State& state)
{
    const std::string path = MakePlayListFile();
    static double s_fHeapPerSong = -1, s_fRssPerSong = -1;
    if (s_fHeapPerSong < 0) {
        malloc_trim(0);
        const std::size_t heap = HeapInUse(), rss = ResidentBytes();
        auto list = std::make_unique<CSongList>();
        if (!ReplaceSongListFromFile(path, *list) || list->SongCount() != kSongs)
            state.SkipWithError("the play list could not be read");
        s_fHeapPerSong = double(HeapInUse() - heap) / kSongs;
        s_fRssPerSong = double(ResidentBytes() - rss) / kSongs;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<CSongList>();
        list->AppendSong("scanned.mp3", "/start/scanned.mp3");
        state.ResumeTiming();
        if (!ReplaceSongListFromFile(path, *list))
            state.SkipWithError("the play list could not be read");
        benchmark::DoNotOptimize(list->SongCount());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["heap_per_song"] = s_fHeapPerSong;
    state.counters["rss_per_song"] = s_fRssPerSong;
    std::filesystem::remove(path);
}
} // namespace

BENCHMARK(BM_LoadPlayList100k)->Unit(benchmark::kMillisecond);
