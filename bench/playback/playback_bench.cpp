// How quickly a song is heard: from PlaySongFile to the first buffer at the output, and from
// one song's end to the next song's first buffer when a 100 ms timer advances, as the
// jukebox's does.
#include "playback/engine.h"
#include "tests/playback/eventpump.h"
#include "tests/playback/sinkwatch.h"
#include "tests/playback/testmedia.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <string>

namespace {

QTemporaryDir* g_pSongDir = nullptr;

std::string SongPath(double seconds)
{
    const QString path = g_pSongDir->filePath(QString("song-%1.mp3").arg(seconds));
    if (!QFile::exists(path) && !WriteMp3(path, seconds))
        return {};
    return QFile::encodeName(path).toStdString();
}

// The jukebox window's part: hands notices to the engine and notes when the song ended.
class CJukeboxStandIn final : public QObject
{
public:
    CJukeboxStandIn() = default;
    Q_DISABLE_COPY_MOVE(CJukeboxStandIn)

    bool event(QEvent* event) override
    {
        if (!DispatchGraphNotify(event))
            return QObject::event(event);
        if (!IsSongPlaying() && m_nEndNs == 0)
            m_nEndNs = SteadyNowNs();
        return true;
    }

    std::int64_t m_nEndNs = 0;
};

void BM_PlaySongFileToFirstBuffer(benchmark::State& state)
{
    const std::string song = SongPath(2.0);
    CSinkWatch sinks;
    CJukeboxStandIn window;
    SetGraphNotifyWindow(&window);
    for (auto _ : state) {
        const std::int64_t startNs = SteadyNowNs();
        PlaySongFile(song);
        if (!PumpUntil([&sinks] { return sinks.Last() && sinks.Last()->nBuffers > 0; })) {
            state.SkipWithError("no buffer reached the sink");
            break;
        }
        state.SetIterationTime((sinks.Last()->nFirstBufferNs - startNs) / 1e9);
    }
    StopPlayback();
    SetGraphNotifyWindow(nullptr);
}
BENCHMARK(BM_PlaySongFileToFirstBuffer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_SongEndToNextSongsFirstBuffer(benchmark::State& state)
{
    const std::string song = SongPath(0.3);
    CSinkWatch sinks;
    CJukeboxStandIn window;
    SetGraphNotifyWindow(&window);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&song] {
        if (!IsSongPlaying())
            PlaySongFile(song);
    });
    PlaySongFile(song);
    timer.start(100);
    for (auto _ : state) {
        window.m_nEndNs = 0;
        const int sinksBefore = sinks.SinkCount();
        const bool advanced = PumpUntil([&] {
            return window.m_nEndNs != 0 && sinks.SinkCount() > sinksBefore &&
                   sinks.Last()->nBuffers > 0;
        });
        if (!advanced) {
            state.SkipWithError("the next song did not start");
            break;
        }
        state.SetIterationTime((sinks.Last()->nFirstBufferNs - window.m_nEndNs) / 1e9);
    }
    timer.stop();
    StopPlayback();
    SetGraphNotifyWindow(nullptr);
}
BENCHMARK(BM_SongEndToNextSongsFirstBuffer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir songDir;
    g_pSongDir = &songDir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
