// The bounds the engine holds its player to, with real players: the tests' player (watched
// sinks, as the real one otherwise) and a rogue one that breaks the protocol's rules.
#include "playback/engine.h"
#include "playback/playersupervisor.h"
#include "player/playerconfinement.h"
#include "tests/playback/enginelog.h"
#include "tests/playback/eventpump.h"
#include "tests/playback/playersinkwatch.h"
#include "tests/playback/testmedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// The sanitized build's player takes no address-space limit (its shadow memory is terabytes).
#if defined(__SANITIZE_ADDRESS__)
#define TAVORO_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVORO_TEST_SANITIZED 1
#endif
#endif

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

std::string Local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// A song longer than every bound on a playing player, made once.
const QString& LongSong()
{
    static QTemporaryDir s_dir;
    static const QString s_path = [] {
        const QString path = s_dir.filePath("long.mp3");
        const double seconds =
            duration_cast<milliseconds>(CPlayerSupervisor::kStallBound).count() / 1000.0 + 2.5;
        return WriteMp3(path, seconds) ? path : QString();
    }();
    return s_path;
}

// Sets an environment variable for the life of the object.
class CEnvironment final
{
public:
    CEnvironment(const char* name, const QByteArray& value) : m_name(name), m_saved(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~CEnvironment() { qputenv(m_name, m_saved); }
    CEnvironment(const CEnvironment&) = delete;
    CEnvironment& operator=(const CEnvironment&) = delete;

private:
    const char* m_name;
    QByteArray m_saved;
};

bool IsAlive(pid_t pid)
{
    return ::kill(pid, 0) == 0;
}

// Whether the process has a descriptor open on the file at path.
bool HoldsFile(pid_t pid, const std::string& path)
{
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QFileInfo& fd : QDir(folder).entryInfoList(QDir::Files | QDir::System)) {
        if (fd.symLinkTarget() == QFile::decodeName(path.c_str()))
            return true;
    }
    return false;
}

// The soft limit named in /proc/PID/limits ("Max cpu time"), as its text.
std::string SoftLimit(pid_t pid, const std::string& name)
{
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);) {
        if (line.rfind(name, 0) == 0) {
            std::istringstream fields(line.substr(name.size()));
            std::string soft;
            fields >> soft;
            return soft;
        }
    }
    return {};
}

class PlayerBoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(LongSong().isEmpty()) << "could not encode the test song";
        m_sinks = std::make_unique<CPlayerSinkWatch>();
    }

    // A player and an engine on it, without the pauses between songs, which these tests do not
    // look at.
    struct CRig
    {
        CPlayerSupervisor player;
        CPlaybackEngine engine{player, [](int) {}};
    };
    static std::unique_ptr<CRig> MakeRig() { return std::make_unique<CRig>(); }

    // The player whose song sounds, once one does; not the one named gone, whose sink may still
    // be the last one made while a new player starts.
    pid_t WaitForPlayingPlayer(pid_t gone = 0)
    {
        EXPECT_TRUE(PumpUntil([this, gone] {
            const auto sink = m_sinks->Last();
            return sink && sink->nBuffers > 0 && sink->nPid != gone;
        }));
        return m_sinks->Last() ? static_cast<pid_t>(m_sinks->Last()->nPid) : 0;
    }

    CEngineLog m_log;
    std::unique_ptr<CPlayerSinkWatch> m_sinks;
};

// The bound on a stuck player while its song plays: the question's interval, the answer's
// bound, and slack for a loaded machine.
constexpr int kStuckSongEndsWithinMs =
    static_cast<int>((CPlayerSupervisor::kQueryInterval + CPlayerSupervisor::kStallBound).count()) +
    5000;

// A player stopped in the middle of a song answers nothing: it is killed, the song ends as an
// abort, and a new player plays the next song.
TEST_F(PlayerBoundsTest, APlayerStoppedMidSongIsKilledAndTheNextSongPlays)
{
    auto rig = MakeRig();
    CPlaybackEngine& engine = rig->engine;
    engine.PlaySongFile(Local(LongSong()));
    const pid_t stopped = WaitForPlayingPlayer();
    ASSERT_GT(stopped, 0);
    ASSERT_EQ(::kill(stopped, SIGSTOP), 0);
    QElapsedTimer clock;
    clock.start();

    ASSERT_TRUE(PumpUntil([&] { return !engine.IsSongPlaying(); }, kStuckSongEndsWithinMs));
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kAbort);
    EXPECT_LT(clock.elapsed(), kStuckSongEndsWithinMs);
    EXPECT_TRUE(PumpUntil([stopped] { return !IsAlive(stopped); }));

    m_log.Forget();
    engine.PlaySongFile(Local(LongSong()));
    EXPECT_NE(WaitForPlayingPlayer(stopped), stopped);
    engine.StopPlayback();
}

// A song whose output takes no sound (a corked or suspended stream, a stopped sound server) stands
// still as long as the output holds it: it is held, not stuck, and no bound ends it. Once the
// output takes sound again, the song plays on to its end in the same player.
TEST_F(PlayerBoundsTest, ASongHeldAtItsOutputWaitsPastEveryBoundAndPlaysOn)
{
    QTemporaryDir dir;
    const QByteArray hold = QFile::encodeName(dir.filePath("hold"));
    ASSERT_TRUE(QFile(dir.filePath("hold")).open(QIODevice::WriteOnly));
    const CEnvironment held("TAVORO_SINK_HOLD", hold);
    auto rig = MakeRig();
    CPlaybackEngine& engine = rig->engine;
    engine.PlaySongFile(Local(LongSong()));
    const pid_t player = WaitForPlayingPlayer();
    ASSERT_GT(player, 0);

    PumpFor(static_cast<int>(CPlayerSupervisor::kStallBound.count()) + 3000);
    EXPECT_TRUE(engine.IsSongPlaying());
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kNoEnd);
    EXPECT_EQ(m_sinks->Last()->nBuffers, 1) << "held at its first buffer";

    ASSERT_TRUE(QFile::remove(dir.filePath("hold")));
    ASSERT_TRUE(PumpUntil([&] { return !engine.IsSongPlaying(); }, 60000));
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kComplete);
    EXPECT_TRUE(m_sinks->Last()->bEos.load());
    EXPECT_EQ(m_sinks->Last()->nPid, player);
}

// A player that dies before it is ready, again and again (removed by an upgrade, unable to start
// GStreamer), is not started for ever: after a few tries in a row the engine says that playback
// is broken, once, and starts no more players.
TEST_F(PlayerBoundsTest, APlayerThatDiesBeforeItIsReadyIsGivenUpAfterAFewTries)
{
    struct CBrokenCount final : IPlaybackListener
    {
        int nTold = 0;
        void OnPlaybackBroken() override { ++nTold; }
        void OnSongReport(const CSongReport&) override {}
    };
    for (const char* program : {"/bin/false", "/nonexistent-tavoro-folder/tavoro-player"}) {
        SCOPED_TRACE(program);
        const CEnvironment player("TAVORO_PLAYER", program);
        auto rig = MakeRig();
        CPlaybackEngine& engine = rig->engine;
        CBrokenCount broken;
        engine.SetListener(&broken);
        for (int i = 0; i < 2 * CPlayerSupervisor::kDeathsBeforeBroken && broken.nTold == 0; ++i) {
            engine.PlaySongFile(Local(LongSong()));
            ASSERT_TRUE(
                PumpUntil([&] { return !engine.IsSongPlaying() && !rig->player.IsRunning(); }));
        }
        EXPECT_EQ(broken.nTold, 1);
        EXPECT_TRUE(rig->player.IsBroken());
        engine.PlaySongFile(Local(LongSong()));
        EXPECT_FALSE(rig->player.IsRunning()) << "no player is started any more";
        EXPECT_FALSE(engine.IsSongPlaying());
        EXPECT_EQ(broken.nTold, 1);
        engine.SetListener(nullptr);
    }
}

// A player that swells far past what any song takes (a decoder or tag reader that grows without
// end) is killed at the supervisor's next look, and its song ends as an abort.
TEST_F(PlayerBoundsTest, ASwellingPlayerIsKilledAndItsSongAborted)
{
    const CEnvironment player("TAVORO_PLAYER", TAVORO_ROGUE_PLAYER);
    const CEnvironment mode("TAVORO_ROGUE", "swell");
    auto rig = MakeRig();
    CPlaybackEngine& engine = rig->engine;
    ASSERT_TRUE(PumpUntil([&] { return rig->player.IsReady(); }));
    const pid_t swollen = rig->player.Pid();
    engine.PlaySongFile(Local(LongSong()));
    ASSERT_TRUE(PumpUntil([&] { return !engine.IsSongPlaying(); }, 15000));
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kAbort);
    EXPECT_TRUE(PumpUntil([swollen] { return !IsAlive(swollen); }));
}

// A song longer than every bound plays to its end, and the engine knows where it stands.
TEST_F(PlayerBoundsTest, ALongSongPlaysToItsEndAndReportsWhereItStands)
{
    auto rig = MakeRig();
    CPlaybackEngine& engine = rig->engine;
    struct CLength final : IPlaybackListener
    {
        std::int64_t nLengthUs = -1;
        void OnSongReport(const CSongReport& report) override { nLengthUs = report.nLengthUs; }
        void OnPlaybackBroken() override {}
    } length;
    engine.SetListener(&length);
    EXPECT_EQ(engine.PositionUs(), -1);
    engine.PlaySongFile(Local(LongSong()));
    const std::int64_t expectedLengthUs =
        duration_cast<std::chrono::microseconds>(CPlayerSupervisor::kStallBound).count() + 2500000;

    std::int64_t firstKnown = -1;
    ASSERT_TRUE(PumpUntil([&] {
        firstKnown = engine.PositionUs();
        return firstKnown >= 0;
    }));
    ASSERT_TRUE(PumpUntil([&] { return engine.PositionUs() > firstKnown + 500000; }));
    EXPECT_NEAR(static_cast<double>(length.nLengthUs), static_cast<double>(expectedLengthUs),
                expectedLengthUs / 10.0);

    ASSERT_TRUE(PumpUntil([&] { return !engine.IsSongPlaying(); }, 60000));
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kComplete);
    EXPECT_TRUE(m_sinks->Last()->bEos.load());
    EXPECT_EQ(m_sinks->SinkCount(), 1) << "one player played it all";
    engine.SetListener(nullptr);
}

// With a player that never says it has started, the user-interface thread does not wait for it:
// the song waits in its socket, and a stop goes after it. Only the close gives it a second.
TEST_F(PlayerBoundsTest, APlayerThatNeverStartsHoldsUpNoCallPastItsBound)
{
    const CEnvironment player("TAVORO_PLAYER", TAVORO_ROGUE_PLAYER);
    const CEnvironment mode("TAVORO_ROGUE", "never-ready");
    QElapsedTimer clock;
    clock.start();
    auto rig = MakeRig();
    CPlaybackEngine& engine = rig->engine;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        clock.restart();
        engine.PlaySongFile(Local(LongSong()));
        EXPECT_LT(clock.elapsed(), 300);
        clock.restart();
        engine.StopPlayback();
        EXPECT_LT(clock.elapsed(), 300);
    }
    engine.PlaySongFile(Local(LongSong()));
    clock.restart();
    rig.reset();
    EXPECT_LT(clock.elapsed(), 1300);
}

// A player that floods its socket with valid messages is broken: it is killed, its song ends
// as an abort, and a player is started again.
TEST_F(PlayerBoundsTest, AFloodingPlayerIsKilledAndItsSongAborted)
{
    const CEnvironment player("TAVORO_PLAYER", TAVORO_ROGUE_PLAYER);
    const CEnvironment mode("TAVORO_ROGUE", "flood");
    auto rig = MakeRig();
    CPlaybackEngine& engine = rig->engine;
    engine.PlaySongFile(Local(LongSong()));
    ASSERT_TRUE(PumpUntil([&] { return !engine.IsSongPlaying(); }, 5000));
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kAbort);
}

TEST_F(PlayerBoundsTest, ThePlayerKeepsNoInheritedDescriptorAndRunsUnderItsLimits)
{
    QTemporaryDir dir;
    const std::string marker = Local(dir.filePath("inherited"));
    // Opened without close-on-exec, as by a program that started the jukebox carelessly.
    const int inherited = ::open(marker.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(inherited, 0);
    auto rig = MakeRig();
    CPlaybackEngine& engine = rig->engine;
    engine.PlaySongFile(Local(LongSong()));
    const pid_t player = WaitForPlayingPlayer();
    ASSERT_TRUE(HoldsFile(getpid(), marker));
    ::close(inherited);
    ASSERT_GT(player, 0);
    EXPECT_FALSE(HoldsFile(player, marker));

    EXPECT_NE(SoftLimit(player, "Max cpu time"), "unlimited");
    EXPECT_EQ(SoftLimit(player, "Max core file size"), "0");
#ifndef TAVORO_TEST_SANITIZED
    EXPECT_EQ(SoftLimit(player, "Max address space"), std::to_string(kPlayerAddressSpaceBytes));
#endif
    engine.StopPlayback();
}

// Between songs, a player that has taken its share of songs is replaced, out of sight: the
// songs go on as before.
TEST_F(PlayerBoundsTest, APlayerIsReplacedBetweenSongsAfterItsShareOfSongs)
{
    QTemporaryDir dir;
    const std::string missing = Local(dir.filePath("missing.mp3"));
    auto rig = MakeRig();
    CPlaybackEngine& engine = rig->engine;
    ASSERT_TRUE(PumpUntil([] { return TestPlayerProcesses().size() == 1; }));
    const pid_t first = TestPlayerProcesses().front();
    for (int i = 0; i < CPlayerSupervisor::kSongsPerPlayer; ++i) {
        engine.PlaySongFile(missing);
        ASSERT_TRUE(PumpUntil([&] { return !engine.IsSongPlaying(); })) << i;
        if (i + 1 < CPlayerSupervisor::kSongsPerPlayer) {
            ASSERT_EQ(TestPlayerProcesses(), std::vector<pid_t>{first}) << i;
        }
    }
    ASSERT_TRUE(PumpUntil([first] {
        const std::vector<pid_t> now = TestPlayerProcesses();
        return now.size() == 1 && now.front() != first;
    }));
    m_log.Forget();
    engine.PlaySongFile(Local(LongSong()));
    EXPECT_GT(WaitForPlayingPlayer(), 0);
    EXPECT_NE(m_sinks->Last()->nPid.load(), first);
    engine.StopPlayback();
}

} // namespace
