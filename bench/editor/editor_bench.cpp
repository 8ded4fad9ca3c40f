// A play list of 100,000 songs must load, and the editor must open on it, each in well under a
// second. The editor runs on the offscreen platform.
#include "app/appstate.h"
#include "controller/controller.h"
#include "library/playlistfile.h"
#include "library/songlist.h"
#include "tests/fakes/recordingfakes.h"
#include "ui/editor/draglistbox.h"
#include "ui/editor/playlistdlg.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>

namespace {
constexpr int kSongs = 100000;

// Writes only the list's text, one path a line, and creates none of the songs it names. The stream
// closes on return, so the caller finds the file complete; the folder must outlive the returned
// path.
std::string MakePlayListFile(const QTemporaryDir& folder)
{
    const std::string path = folder.filePath("big.tvl").toStdString();
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < kSongs; ++i)
        out << "/home/listener/Music/Some Artist/Some Album/Track " << i << " of the set.mp3\r\n";
    return path;
}

void BM_LoadPlayListFile(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::string path = MakePlayListFile(folder);
    CSongList songs;
    // The file is written before this loop and so is not timed. Every pass loads into the same
    // list.
    for (auto _ : state) {
        if (!ReplaceSongListFromFile(path, songs))
            state.SkipWithError("the play list could not be read");
        benchmark::DoNotOptimize(songs.SongCount());
    }
}

void BM_OpenEditor(benchmark::State& state)
{
    QTemporaryDir folder;
    CSongList songs;
    ReplaceSongListFromFile(MakePlayListFile(folder), songs);
    CAppState app;
    app.m_playList.szFile = "*";
    CRecordingSounds sounds;
    CFakeEngine engine;
    CRecordingView view;
    CJukeboxController controller(songs, engine, sounds, view);
    // Set once before timing, so each dialog is built with the song at index 50000 as the current
    // one.
    controller.SetCurrentSong(kSongs / 2);
    for (auto _ : state) {
        // The dialog lives for one pass, so its destruction is timed along with its construction.
        CPlayListDlg dlg(songs, app, sounds, controller);
        dlg.show();
        // Handles the events that are pending after show(), so that their work counts as part of
        // opening.
        QApplication::processEvents();
        benchmark::DoNotOptimize(dlg.List()->SelectedRow());
    }
}
} // namespace

BENCHMARK(BM_LoadPlayListFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed. A platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes Qt's own options out of argv before the benchmark library parses the rest, and must
    // exist before a benchmark creates a widget.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
