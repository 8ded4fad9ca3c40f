// The jukebox's file work on large inputs: a start folder of 10,000 songs must scan in well
// under 0.3 s, and a play list of 100,000 songs must save in well under a second.
#include "library/folderscan.h"
#include "library/playlistfile.h"
#include "library/songlist.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {
// A folder under the system's temporary folder, removed with everything in it.
class CBenchFolder final
{
public:
    CBenchFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavoro-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~CBenchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CBenchFolder(const CBenchFolder&) = delete;
    CBenchFolder& operator=(const CBenchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Names as people keep them: albums of numbered tracks in mixed case, a few other files.
std::vector<std::string> FolderNames(int nSongs)
{
    std::vector<std::string> names;
    std::mt19937 random(7);
    for (int i = 0; i < nSongs; ++i) {
        const int nAlbum = i / 20;
        const int nTrack = i % 20 + 1;
        std::string name = (random() % 2 ? "Album " : "album ") + std::to_string(nAlbum) +
                           " - Track " + std::to_string(nTrack) + (random() % 4 ? ".mp3" : ".MP3");
        names.push_back(std::move(name));
    }
    for (int i = 0; i < nSongs / 20; ++i)
        names.push_back("cover " + std::to_string(i) + ".jpg");
    return names;
}

void BM_ScanFolder10000Songs(benchmark::State& state)
{
    CBenchFolder folder;
    for (const std::string& name : FolderNames(10000))
        std::ofstream(folder.Path() / name) << 'x';
    for (auto _ : state) {
        CSongList list;
        ScanFolderForSongs(folder.Path().string(), list);
        if (list.SongCount() != 10000)
            state.SkipWithError("the scan missed songs");
        benchmark::DoNotOptimize(list.SongCount());
    }
}

// The menu entry's start in a music library of 10,000 songs in 1,000 album folders (50 artists
// of 20 albums) must reach the jukebox window within the splash's time: the scan is the part
// that grows with the library, and must stay well under it.
void BM_ScanMusicLibrary10000SongsIn1000Folders(benchmark::State& state)
{
    CBenchFolder folder;
    int nSong = 0;
    for (int nArtist = 0; nArtist < 50; ++nArtist) {
        for (int nAlbum = 0; nAlbum < 20; ++nAlbum) {
            const std::filesystem::path album = folder.Path() /
                                                ("Artist " + std::to_string(nArtist)) /
                                                ("Album " + std::to_string(nAlbum));
            std::filesystem::create_directories(album);
            std::ofstream(album / "cover.jpg") << 'x';
            for (int nTrack = 1; nTrack <= 10; ++nTrack, ++nSong)
                std::ofstream(album /
                              (std::to_string(nTrack) + " Track " + std::to_string(nSong) + ".mp3"))
                    << 'x';
        }
    }
    for (auto _ : state) {
        CSongList list;
        ScanMusicLibrary(folder.Path().string(), list);
        if (list.SongCount() != 10000)
            state.SkipWithError("the scan missed songs");
        benchmark::DoNotOptimize(list.SongCount());
    }
}

void BM_SavePlayList100000Songs(benchmark::State& state)
{
    CBenchFolder folder;
    CSongList list;
    for (int i = 0; i < 100000; ++i) {
        const std::string title = "Track " + std::to_string(i) + ".mp3";
        list.AppendSong(title, "/home/someone/Music/Some Artist/Some Album/" + title);
    }
    const std::string target = (folder.Path() / "Play List.tvl").string();
    for (auto _ : state) {
        if (!WritePlayListFile(target, list))
            state.SkipWithError("the save failed");
    }
}
} // namespace

BENCHMARK(BM_ScanFolder10000Songs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanMusicLibrary10000SongsIn1000Folders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlayList100000Songs)->Unit(benchmark::kMillisecond);
