// How quickly a song is heard: from PlaySongFile to the first buffer at the output, and from
// one song's end to the next song's first buffer when a 100 ms timer advances, as the
// jukebox's does. The songs play in the tests' player program, a fakesink in real time.
#include "playback/engine.h"
#include "playback/noticereceiver.h"
#include "playback/playersupervisor.h"
#include "tests/playback/eventpump.h"
#include "tests/playback/playersinkwatch.h"
#include "tests/playback/testmedia.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

QTemporaryDir* g_pSongDir = nullptr;

std::string SongPath(double seconds)
{
    const QString path = g_pSongDir->filePath(QString("song-%1.mp3").arg(seconds));
    if (!QFile::exists(path) && !WriteMp3(path, seconds))
        return {};
    return QFile::encodeName(path).toStdString();
}

// Watches the notices the user-interface thread delivers, from outside the engine: the first
// one after which the engine no longer plays marks the song's end.
class CEndWatch final : public QObject
{
public:
    CEndWatch(const CPlaybackEngine& engine, std::int64_t& endNs) : m_engine(engine), m_endNs(endNs)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CEndWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(CEndWatch)

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == kGraphNotifyEventType && m_endNs == 0 && m_engine.IsSongPlaying()) {
            // Let the engine take the notice first, then look at its flag.
            watched->event(event);
            if (!m_engine.IsSongPlaying())
                m_endNs = SteadyNowNs();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const CPlaybackEngine& m_engine;
    std::int64_t& m_endNs;
};

void BM_PlaySongFileToFirstBuffer(benchmark::State& state)
{
    const std::string song = SongPath(2.0);
    CPlayerSinkWatch sinks;
    CPlayerSupervisor player;
    CPlaybackEngine engine(player);
    for (auto _ : state) {
        const std::int64_t startNs = SteadyNowNs();
        engine.PlaySongFile(song);
        if (!PumpUntil([&sinks] { return sinks.Last() && sinks.Last()->nBuffers > 0; })) {
            state.SkipWithError("no buffer reached the sink");
            break;
        }
        state.SetIterationTime((sinks.Last()->nFirstBufferNs - startNs) / 1e9);
    }
    engine.StopPlayback();
}
BENCHMARK(BM_PlaySongFileToFirstBuffer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// A song's end waits for the next tick: 0 to 100 ms. The song's length and the tick would stay
// in step and land on one point of that wait every time, so each iteration restarts the timer
// at another phase (steps of 37 ms cover the 100 ms evenly) and the spread is reported.
void BM_SongEndToNextSongsFirstBuffer(benchmark::State& state)
{
    const std::string song = SongPath(0.3);
    CPlayerSinkWatch sinks;
    CPlayerSupervisor player;
    CPlaybackEngine engine(player);
    // Notes the moment the engine has taken a song's end notice, before the timer can act.
    std::int64_t endNs = 0;
    CEndWatch endWatch(engine, endNs);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&song, &engine] {
        if (!engine.IsSongPlaying())
            engine.PlaySongFile(song);
    });
    engine.PlaySongFile(song);
    timer.start(100);
    std::vector<double> waits;
    for (auto _ : state) {
        const int phaseMs = int(waits.size() * 37 % 100);
        QTimer::singleShot(phaseMs, &timer, [&timer] { timer.start(100); });
        endNs = 0;
        const int sinksBefore = sinks.SinkCount();
        const bool advanced = PumpUntil([&] {
            return endNs != 0 && sinks.SinkCount() > sinksBefore && sinks.Last()->nBuffers > 0;
        });
        if (!advanced) {
            state.SkipWithError("the next song did not start");
            break;
        }
        const double seconds = (sinks.Last()->nFirstBufferNs - endNs) / 1e9;
        waits.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    timer.stop();
    engine.StopPlayback();
    if (!waits.empty()) {
        std::sort(waits.begin(), waits.end());
        state.counters["min_ms"] = waits.front() * 1e3;
        state.counters["median_ms"] = waits[waits.size() / 2] * 1e3;
        state.counters["max_ms"] = waits.back() * 1e3;
    }
}
BENCHMARK(BM_SongEndToNextSongsFirstBuffer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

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
