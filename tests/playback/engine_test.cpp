#include "playback/engine.h"
#include "playback/noticereceiver.h"
#include "playback/playersupervisor.h"
#include "tests/common/workingfolder.h"
#include "tests/playback/enginelog.h"
#include "tests/playback/eventpump.h"
#include "tests/playback/noticewatch.h"
#include "tests/playback/playersinkwatch.h"
#include "tests/playback/testmedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Songs shared by every test of this file, made once.
struct CSongs
{
    QTemporaryDir dir;
    QString shortSong; // 0.5 s
    QString longSong;  // 3 s
    QString oddName;   // 0.5 s, with characters that must be escaped in a URI

    CSongs()
    {
        shortSong = dir.filePath("short.mp3");
        longSong = dir.filePath("long.mp3");
        oddName = dir.filePath(QString::fromUtf8("a b#%20ü?.mp3"));
        if (!WriteMp3(shortSong, 0.5) || !WriteMp3(longSong, 3.0) ||
            !QFile::copy(shortSong, oddName))
            shortSong.clear();
    }
};

const CSongs& Songs()
{
    static const CSongs s_songs;
    return s_songs;
}

std::string Local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Puts the test's sink description in place for the life of the object.
class CAudioSinkEnv final
{
public:
    explicit CAudioSinkEnv(const char* description) : m_saved(qgetenv("TAVORO_AUDIO_SINK"))
    {
        qputenv("TAVORO_AUDIO_SINK", description);
    }
    ~CAudioSinkEnv() { qputenv("TAVORO_AUDIO_SINK", m_saved); }
    CAudioSinkEnv(const CAudioSinkEnv&) = delete;
    CAudioSinkEnv& operator=(const CAudioSinkEnv&) = delete;

private:
    QByteArray m_saved;
};

// What the engine told its listener, in order.
struct CReportLog final : IPlaybackListener
{
    void OnSongReport(const CSongReport& report) override { reports.push_back(report); }
    void OnPlaybackBroken() override {}
    std::vector<CSongReport::EState> States() const
    {
        std::vector<CSongReport::EState> states;
        for (const CSongReport& report : reports) {
            if (states.empty() || states.back() != report.eState)
                states.push_back(report.eState);
        }
        return states;
    }
    std::vector<CSongReport> reports;
};

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Songs().shortSong.isEmpty()) << "could not encode the test songs";
        m_sinks = std::make_unique<CPlayerSinkWatch>();
        m_player = std::make_unique<CPlayerSupervisor>();
        m_engine = std::make_unique<CPlaybackEngine>(*m_player);
        m_engine->SetListener(&m_reports);
        // As in the jukebox, whose start-up check has heard from the player.
        ASSERT_TRUE(PumpUntil([this] { return m_player->IsReady(); }));
    }

    void TearDown() override
    {
        m_engine.reset();
        m_player.reset();
        m_sinks.reset();
    }

    bool WaitForSongEnd()
    {
        return PumpUntil([this] { return !m_engine->IsSongPlaying(); });
    }

    // Whether the i-th sink made has taken sound: false while it has not been made yet.
    bool SinkSounds(int i) const
    {
        const auto sink = m_sinks->Sink(i);
        return sink && sink->nBuffers > 0;
    }

    // Leaves the flag set the way a song stopped while it played does: only a notice clears it.
    void LeaveTheFlagOfAStoppedSong()
    {
        m_engine->PlaySongFile(Local(Songs().longSong));
        m_engine->StopPlayback();
        ASSERT_TRUE(m_engine->IsSongPlaying());
        m_log.Forget();
    }

    CEngineLog m_log;
    CNoticeWatch m_notices;
    // The player takes its sink from the environment it was started with: after a change of
    // TAVORO_AUDIO_SINK (or of the watch), the player is killed while no song plays and the
    // engine's new one is waited for.
    void RestartThePlayer()
    {
        const std::vector<pid_t> before = TestPlayerProcesses();
        ASSERT_EQ(before.size(), 1u);
        ::kill(before.front(), SIGKILL);
        ASSERT_TRUE(PumpUntil([this, &before] {
            const std::vector<pid_t> now = TestPlayerProcesses();
            return now.size() == 1 && now.front() != before.front() && m_player->IsReady();
        }));
    }

    // What the song started last says of itself, as the engine told it.
    CSongTags Tags() const
    {
        return m_reports.reports.empty() ? CSongTags() : m_reports.reports.back().tags;
    }

    std::unique_ptr<CPlayerSinkWatch> m_sinks;
    std::unique_ptr<CPlayerSupervisor> m_player;
    CReportLog m_reports;
    std::unique_ptr<CPlaybackEngine> m_engine;
};

TEST_F(EngineTest, ASongPlayedToItsEndClearsTheFlagThroughACompletionNotice)
{
    QElapsedTimer clock;
    clock.start();
    m_engine->PlaySongFile(Local(Songs().shortSong));
    EXPECT_TRUE(m_engine->IsSongPlaying());

    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kComplete);
    // The sink plays in real time, so the end cannot come before the song has been heard.
    EXPECT_GE(clock.elapsed(), 400);
    ASSERT_EQ(m_sinks->SinkCount(), 1);
    EXPECT_GT(m_sinks->Sink(0)->nBytes.load(), 0);
    EXPECT_TRUE(m_sinks->Sink(0)->bEos.load());
    // The finished pipeline stays held until the next song or a stop.
    PumpFor(100);
    EXPECT_TRUE(m_sinks->Sink(0)->bAlive.load());
    m_engine->StopPlayback();
    EXPECT_TRUE(PumpUntil([this] { return m_sinks->LiveSinkCount() == 0; }));
}

TEST_F(EngineTest, StopPlaybackReleasesThePipelineButKeepsTheFlag)
{
    m_engine->StopPlayback(); // nothing to stop
    EXPECT_FALSE(m_engine->IsSongPlaying());

    m_engine->PlaySongFile(Local(Songs().longSong));
    ASSERT_TRUE(PumpUntil([this] { return SinkSounds(0); }));
    m_notices.Forget();
    m_engine->StopPlayback();

    EXPECT_TRUE(m_engine->IsSongPlaying());
    const std::int64_t bytesAtStop = m_sinks->Sink(0)->nBytes;
    EXPECT_TRUE(PumpUntil([this] { return m_sinks->LiveSinkCount() == 0; }));
    PumpFor(300);
    EXPECT_TRUE(m_engine->IsSongPlaying());
    EXPECT_TRUE(m_notices.Serials().empty()) << "the released pipeline posted nothing more";
    EXPECT_EQ(m_sinks->Sink(0)->nBytes, bytesAtStop);
}

TEST_F(EngineTest, FilesThatCannotBePlayedEndWithAnAbortNotice)
{
    QTemporaryDir dir;
    const QString textFile = dir.filePath("notes.mp3");
    ASSERT_TRUE(WriteBytes(textFile, "These are not the songs you are looking for.\r\n"));
    const QString emptyFile = dir.filePath("empty.mp3");
    ASSERT_TRUE(WriteBytes(emptyFile, QByteArray()));
    QDir(dir.path()).mkdir("folder.mp3");

    const struct
    {
        const char* szCase;
        std::string path;
    } cases[] = {
        {"missing file", Local(dir.filePath("missing.mp3"))},
        {"text file named .mp3", Local(textFile)},
        {"empty file", Local(emptyFile)},
        {"folder named .mp3", Local(dir.filePath("folder.mp3"))},
        {"empty path", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        LeaveTheFlagOfAStoppedSong();
        m_engine->PlaySongFile(c.path);
        ASSERT_TRUE(WaitForSongEnd());
        EXPECT_EQ(m_log.LastEnd(), CEngineLog::kAbort);
    }
}

TEST_F(EngineTest, DamagedMp3FilesStillEnd)
{
    QTemporaryDir dir;
    const QByteArray song = ReadBytes(Songs().longSong);
    ASSERT_GT(song.size(), 4000);
    QByteArray noise = song.left(1500);
    QRandomGenerator random(1234);
    for (int i = 0; i < 40000; ++i)
        noise.append(static_cast<char>(random.bounded(256)));

    const struct
    {
        const char* szCase;
        QByteArray bytes;
    } cases[] = {
        {"valid start, then noise", noise},
        {"cut off after 40 percent", song.left(song.size() * 2 / 5)},
        {"cut off inside the first frame", song.left(100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        const QString path = dir.filePath(QString::fromLatin1(c.szCase) + ".mp3");
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        LeaveTheFlagOfAStoppedSong();
        m_engine->PlaySongFile(Local(path));
        ASSERT_TRUE(WaitForSongEnd());
        // Whether the decoder calls it an end or an error, this song's own notice ended it.
        EXPECT_NE(m_log.LastEnd(), CEngineLog::kNoEnd);
    }
}

TEST_F(EngineTest, AnOutputThatFailsEndsTheSongWithAnAbort)
{
    // Only the error notice can clear the flag then: the start itself fails.
    LeaveTheFlagOfAStoppedSong();
    m_sinks.reset();
    const CAudioSinkEnv env("filesink location=/nonexistent-tavoro-folder/out.raw");
    RestartThePlayer();
    m_engine->PlaySongFile(Local(Songs().shortSong));
    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kAbort);
}

TEST_F(EngineTest, ASongThatCannotBeBuiltCountsAsAbortedAtOnce)
{
    LeaveTheFlagOfAStoppedSong();
    m_sinks.reset();
    const CAudioSinkEnv env("tavoronosuchsink");
    RestartThePlayer();
    m_notices.Forget();
    m_engine->PlaySongFile(Local(Songs().shortSong));
    // The player's answer clears the flag, before the next tick could look at it.
    EXPECT_TRUE(PumpUntil([this] { return !m_engine->IsSongPlaying(); }, 100));
    PumpFor(200);
    EXPECT_TRUE(m_notices.Serials().empty()) << "no pipeline is held, so nothing posts";
}

TEST_F(EngineTest, PathsAreTakenAsFileNamesRelativeToTheCurrentFolder)
{
    const CWorkingFolder inSongFolder(Local(QFileInfo(Songs().shortSong).path()));
    ASSERT_TRUE(inSongFolder.Entered());
    // Any byte but NUL may be in a file name: the path reaches the player byte for byte.
    const std::string hostileName =
        Local(QFileInfo(Songs().shortSong).path()) + "/line\nbreak \xff\xfe not UTF-8 <b>x<i>.mp3";
    std::error_code error;
    std::filesystem::copy_file(Local(Songs().shortSong), hostileName,
                               std::filesystem::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << error.message();
    const struct
    {
        const char* szCase;
        std::string path;
    } cases[] = {
        {"relative", "short.mp3"},
        {"characters escaped in a URI", Local(Songs().oddName)},
        {"a line break, markup and bytes that are not UTF-8", hostileName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        m_log.Forget();
        m_engine->PlaySongFile(c.path);
        EXPECT_TRUE(WaitForSongEnd());
        EXPECT_EQ(m_log.LastEnd(), CEngineLog::kComplete);
    }
}

TEST_F(EngineTest, OnlyAValidNoticeForTheCurrentPipelineDrainsIt)
{
    m_notices.SetHolding(true);
    m_engine->PlaySongFile(Local(Songs().longSong));
    ASSERT_TRUE(PumpUntil([this] { return m_notices.LastSerial() != 0; }));
    const std::uint64_t replaced = m_notices.LastSerial();
    // Starting a missing file queues its error on the new pipeline's bus at once.
    m_engine->PlaySongFile(Local(Songs().shortSong + ".missing"));
    ASSERT_TRUE(PumpUntil([this, replaced] { return m_notices.LastSerial() != replaced; }));
    const std::uint64_t current = m_notices.LastSerial();
    ASSERT_TRUE(m_engine->IsSongPlaying()); // the failed start left the first song's flag

    const struct
    {
        const char* szCase;
        int nMessage;
        std::uintptr_t wParam;
        std::uintptr_t lParam;
    } ignored[] = {
        {"stale serial of the replaced pipeline", WM_GRAPHNOTIFY, 0, replaced},
        {"another message", WM_GRAPHNOTIFY + 1, 0, current},
        {"non-zero wParam", WM_GRAPHNOTIFY, 1, current},
        {"zero serial", WM_GRAPHNOTIFY, 0, 0},
    };
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.szCase);
        m_engine->OnGraphNotify(c.nMessage, c.wParam, c.lParam);
        EXPECT_TRUE(m_engine->IsSongPlaying());
        EXPECT_EQ(m_log.LastEnd(), CEngineLog::kNoEnd) << "the error must still wait on the bus";
    }
    m_engine->OnGraphNotify(WM_GRAPHNOTIFY, 0, current);
    EXPECT_FALSE(m_engine->IsSongPlaying());
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kAbort);
}

TEST_F(EngineTest, TwoQuickStartsLeaveExactlyOnePipeline)
{
    m_engine->PlaySongFile(Local(Songs().longSong));
    m_engine->PlaySongFile(Local(Songs().longSong));
    m_notices.Forget();

    ASSERT_EQ(m_sinks->SinkCount(), 2);
    EXPECT_TRUE(PumpUntil([this] { return !m_sinks->Sink(0)->bAlive; }));
    EXPECT_TRUE(m_sinks->Sink(1)->bAlive.load());
    ASSERT_TRUE(PumpUntil([this] { return SinkSounds(1); }));
    PumpFor(200);
    // Notices the first pipeline left in the queue went with it: all come from the second.
    ASSERT_FALSE(m_notices.Serials().empty());
    const std::uint64_t second = m_notices.Serials().front();
    for (const std::uint64_t serial : m_notices.Serials())
        EXPECT_EQ(serial, second);
    EXPECT_TRUE(m_engine->IsSongPlaying());
    m_engine->StopPlayback();
    EXPECT_TRUE(PumpUntil([this] { return m_sinks->LiveSinkCount() == 0; }));
}

TEST_F(EngineTest, EachEngineHearsOnlyItsOwnPipelines)
{
    CPlayerSupervisor otherPlayer;
    CPlaybackEngine other(otherPlayer);
    m_engine->PlaySongFile(Local(Songs().longSong));
    other.PlaySongFile(Local(Songs().shortSong));
    ASSERT_TRUE(PumpUntil([&other] { return !other.IsSongPlaying(); }));
    PumpFor(200);
    // Both number their pipelines from 1, yet the short song's end did not reach this engine.
    EXPECT_TRUE(m_engine->IsSongPlaying());
    m_engine->StopPlayback();
}

TEST_F(EngineTest, TheFlagsOfStartsThatFailOrPassAreKept)
{
    const struct
    {
        const char* szCase;
        bool bFlagBefore;
    } cases[] = {
        {"after a song that was stopped while it played", true},
        {"after a song that had ended", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        m_engine->PlaySongFile(Local(Songs().shortSong));
        if (c.bFlagBefore)
            m_engine->StopPlayback();
        else
            ASSERT_TRUE(WaitForSongEnd());
        ASSERT_EQ(m_engine->IsSongPlaying(), c.bFlagBefore);
        // A start that fails outright leaves the flag for the song's error notice to clear.
        m_notices.SetHolding(true);
        m_engine->PlaySongFile(Local(Songs().shortSong + ".missing"));
        EXPECT_EQ(m_engine->IsSongPlaying(), c.bFlagBefore);
        m_notices.SetHolding(false);
        m_engine->StopPlayback();
    }
}

TEST_F(EngineTest, AnEngineDestroyedWhilePlayingStopsItsSongAndIsNeverPostedTo)
{
    m_engine->PlaySongFile(Local(Songs().shortSong));
    ASSERT_TRUE(PumpUntil([this] { return SinkSounds(0); }));
    m_engine.reset();
    m_notices.Forget();
    // The song was released in the player, which goes on for the sounds.
    EXPECT_TRUE(PumpUntil([this] { return !m_sinks->Sink(0)->bAlive; }));
    EXPECT_EQ(TestPlayerProcesses().size(), 1u);
    const std::int64_t bytesAtClose = m_sinks->Sink(0)->nBytes;
    PumpFor(300);
    EXPECT_EQ(m_sinks->Sink(0)->nBytes, bytesAtClose);
    EXPECT_FALSE(m_sinks->Sink(0)->bEos.load()) << "the song was cut off, not played out";
    EXPECT_TRUE(m_notices.Serials().empty());
}

TEST_F(EngineTest, TwoThirtyMillisecondPausesComeBetweenTheTeardownAndTheNextBuild)
{
    std::vector<int> pauses;
    std::vector<int> sinksMade;
    std::vector<int> firstSongBuffers;
    CPlaybackEngine engine(*m_player, [&](int milliseconds) {
        pauses.push_back(milliseconds);
        sinksMade.push_back(m_sinks->SinkCount());
        firstSongBuffers.push_back(m_sinks->Sink(0) ? m_sinks->Sink(0)->nBuffers.load() : -1);
    });
    engine.PlaySongFile(Local(Songs().longSong));
    EXPECT_EQ(pauses, (std::vector<int>{30, 30}));
    EXPECT_EQ(sinksMade, (std::vector<int>{0, 0}));
    ASSERT_TRUE(PumpUntil([this] { return SinkSounds(0); }));

    pauses.clear();
    sinksMade.clear();
    firstSongBuffers.clear();
    engine.PlaySongFile(Local(Songs().longSong));
    EXPECT_EQ(pauses, (std::vector<int>{30, 30}));
    EXPECT_EQ(sinksMade, (std::vector<int>{1, 1})) << "the next song is built after the pauses";
    PumpFor(200);
    // The first song had stopped before the pauses: not one buffer reached it after them.
    ASSERT_EQ(firstSongBuffers.size(), 2u);
    EXPECT_EQ(firstSongBuffers[0], m_sinks->Sink(0)->nBuffers.load());
    EXPECT_EQ(m_sinks->SinkCount(), 2);
}

// An APE tag footer that claims a 4 GiB tag: GStreamer 1.22's tag demuxer fails an assertion on
// it and aborts the process that decodes it.
QByteArray LyingApeFooter()
{
    static const unsigned char kFooter[] = {0x41, 0x50, 0x45, 0x54, 0x41, 0x47, 0x45, 0x58,
                                            0xd0, 0x07, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff};
    return QByteArray(reinterpret_cast<const char*>(kFooter), sizeof kFooter) +
           QByteArray(16, '\0');
}

// Makes a socket file at path; the socket stays open for the life of the object.
class CSocketFile final
{
public:
    explicit CSocketFile(const std::string& path) : m_nFd(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_bMade = m_nFd >= 0 &&
                  bind(m_nFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~CSocketFile()
    {
        if (m_nFd >= 0)
            close(m_nFd);
    }
    CSocketFile(const CSocketFile&) = delete;
    CSocketFile& operator=(const CSocketFile&) = delete;
    bool Made() const { return m_bMade; }

private:
    int m_nFd;
    bool m_bMade = false;
};

// Whatever a song file is or does to the decoder, PlaySongFile comes back within a bound, the
// song ends with an abort notice, and the next good song plays to its end.
TEST_F(EngineTest, HostileFilesEndAsAbortsAndTheNextSongPlays)
{
    QTemporaryDir dir;
    const QString apeAlone = dir.filePath("ape footer.mp3");
    ASSERT_TRUE(WriteBytes(apeAlone, LyingApeFooter()));
    const QString apeAppended = dir.filePath("good song, then ape footer.mp3");
    ASSERT_TRUE(WriteBytes(apeAppended, ReadBytes(Songs().shortSong) + LyingApeFooter()));
    // Each empty ID3v2 header makes GStreamer 1.22's tag reader look again from the start: the
    // player's memory and time grow without end until a bound or a limit ends it.
    const QString stackedTags = dir.filePath("stacked tags.mp3");
    ASSERT_TRUE(WriteBytes(stackedTags, QByteArray("ID3\x03\0\0\0\0\0\0", 10).repeated(3300) +
                                            ReadBytes(Songs().shortSong)));
    const std::string fifo = Local(dir.filePath("fifo.mp3"));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const CSocketFile socketFile(Local(dir.filePath("socket.mp3")));
    ASSERT_TRUE(socketFile.Made());

    const struct
    {
        const char* szCase;
        std::string path;
        bool bPlayerReplaced; // the player crashed or hung, and a new one took over
    } cases[] = {
        {"APE footer claiming 4 GiB", Local(apeAlone), true},
        {"good MP3 with that footer appended", Local(apeAppended), true},
        {"33 KB of stacked ID3v2 headers before a song", Local(stackedTags), true},
        // Not a file: skipped before the player is asked to open it.
        {"FIFO, which would block open() for ever", fifo, false},
        {"socket", Local(dir.filePath("socket.mp3")), false},
        {"device that never ends", "/dev/zero", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        const std::vector<pid_t> playersBefore = TestPlayerProcesses();
        LeaveTheFlagOfAStoppedSong();
        QElapsedTimer clock;
        clock.start();
        m_engine->PlaySongFile(c.path);
        // The half second the engine waits for the player's answer, the pauses, and slack for
        // a loaded machine: never the FIFO's for ever.
        EXPECT_LT(clock.elapsed(), 2000);
        ASSERT_TRUE(PumpUntil([this] { return !m_engine->IsSongPlaying(); }, 30000));
        EXPECT_EQ(m_log.LastEnd(), CEngineLog::kAbort);

        m_log.Forget();
        m_engine->PlaySongFile(Local(Songs().shortSong));
        ASSERT_TRUE(WaitForSongEnd());
        EXPECT_EQ(m_log.LastEnd(), CEngineLog::kComplete);
        EXPECT_TRUE(m_sinks->Last()->bEos.load());
        EXPECT_EQ(m_sinks->Last()->nPid != playersBefore.front(), c.bPlayerReplaced);
    }
}

TEST_F(EngineTest, APlayerKilledMidSongEndsItAsAnAbortAndANewPlayerPlaysTheNext)
{
    m_engine->PlaySongFile(Local(Songs().longSong));
    ASSERT_TRUE(PumpUntil([this] { return m_sinks->Last() && m_sinks->Last()->nBuffers > 0; }));
    const pid_t killed = m_sinks->Last()->nPid;
    ASSERT_EQ(::kill(killed, SIGKILL), 0);

    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kAbort);
    EXPECT_FALSE(m_sinks->Sink(0)->bEos.load());

    m_log.Forget();
    m_engine->PlaySongFile(Local(Songs().shortSong));
    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kComplete);
    ASSERT_EQ(m_sinks->SinkCount(), 2);
    EXPECT_NE(m_sinks->Last()->nPid, killed);
    EXPECT_GT(m_sinks->Last()->nBytes.load(), 0);
}

// The songs' volume scales what reaches the output: at 0.25 a song peaks at a quarter of its
// full-volume peak. It holds for the next song and for a player started anew after the last
// one died, and a change reaches the song that sounds at once.
TEST_F(EngineTest, TheVolumeScalesTheSongsAndOutlivesTheSongAndThePlayer)
{
    m_engine->PlaySongFile(Local(Songs().shortSong));
    ASSERT_TRUE(WaitForSongEnd());
    const std::int64_t full = m_sinks->Sink(0)->nPeakMillionths;
    // A tone well above silence, in a sample format the watch reads.
    ASSERT_GT(full, 100000);
    const auto nearQuarter = [full](std::int64_t peak) {
        return peak > full / 4 - full / 20 && peak < full / 4 + full / 20;
    };

    m_engine->SetVolume(0.25);
    m_engine->PlaySongFile(Local(Songs().shortSong));
    ASSERT_TRUE(WaitForSongEnd());
    ASSERT_EQ(m_sinks->SinkCount(), 2);
    EXPECT_PRED1(nearQuarter, m_sinks->Sink(1)->nPeakMillionths.load());

    const pid_t first = m_sinks->Sink(1)->nPid;
    RestartThePlayer();
    m_engine->PlaySongFile(Local(Songs().shortSong));
    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kComplete);
    ASSERT_EQ(m_sinks->SinkCount(), 3);
    EXPECT_NE(m_sinks->Last()->nPid, first);
    EXPECT_PRED1(nearQuarter, m_sinks->Last()->nPeakMillionths.load());

    m_engine->PlaySongFile(Local(Songs().longSong));
    ASSERT_TRUE(
        PumpUntil([&] { return m_sinks->SinkCount() == 4 && m_sinks->Last()->nBuffers > 20; }));
    EXPECT_PRED1(nearQuarter, m_sinks->Last()->nPeakMillionths.load());
    // A change reaches the song that sounds at once.
    m_engine->SetVolume(1.0);
    EXPECT_TRUE(PumpUntil([&] { return m_sinks->Last()->nPeakMillionths > full * 9 / 10; }));
    EXPECT_TRUE(m_engine->IsSongPlaying());
    m_engine->StopPlayback();
}

// A player that no longer runs (stopped, or stuck in the kernel) answers nothing: stopping and
// closing kill it within a bound (about a second) instead of waiting for it.
TEST_F(EngineTest, AHungPlayerHoldsUpStopAndCloseOnlyBriefly)
{
    for (const bool bClose : {false, true}) {
        SCOPED_TRACE(bClose ? "destroying the engine" : "StopPlayback");
        m_engine->PlaySongFile(Local(Songs().longSong));
        ASSERT_TRUE(PumpUntil([this] { return m_sinks->Last() && m_sinks->Last()->nBuffers > 0; }));
        ASSERT_EQ(::kill(m_sinks->Last()->nPid, SIGSTOP), 0);
        QElapsedTimer clock;
        clock.start();
        if (bClose) {
            m_engine.reset();
            m_player.reset();
            EXPECT_LT(clock.elapsed(), 3000);
            EXPECT_TRUE(PumpUntil([] { return TestPlayerProcesses().empty(); }));
            break;
        }
        m_engine->StopPlayback();
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_TRUE(m_engine->IsSongPlaying()) << "a stop keeps the flag";

        m_engine->PlaySongFile(Local(Songs().shortSong));
        ASSERT_TRUE(WaitForSongEnd());
        EXPECT_EQ(m_log.LastEnd(), CEngineLog::kComplete);
    }
}

// The song's own tags and picture, read by the player and told to the engine as the song starts;
// the next song starts without them.
TEST_F(EngineTest, ASongsTagsAndPictureReachTheEngine)
{
    QTemporaryDir dir;
    CTestTags said;
    said.title = QString::fromUtf8("Blue Mo\xc3\xb6n");
    said.artists = QStringList{QStringLiteral("The Tavoro Band"), QStringLiteral("Its Singer")};
    said.album = QStringLiteral("Night Songs");
    said.nTrackNumber = 7;
    said.picture = MakePicture(1);
    const QString first = dir.filePath("first.mp3");
    const QString second = dir.filePath("second.mp3");
    ASSERT_TRUE(WriteTaggedMp3(first, 0.5, said));
    said.title = QStringLiteral("Second");
    said.nTrackNumber = 8;
    ASSERT_TRUE(WriteTaggedMp3(second, 0.5, said));

    m_engine->PlaySongFile(Local(first));
    ASSERT_TRUE(PumpUntil([this] { return !Tags().artPath.empty(); }));
    const CSongTags tags = Tags();
    EXPECT_EQ(tags.title, "Blue Mo\xc3\xb6n");
    EXPECT_EQ(tags.artists, (std::vector<std::string>{"The Tavoro Band", "Its Singer"}));
    EXPECT_EQ(tags.album, "Night Songs");
    EXPECT_EQ(tags.nTrackNumber, 7u);
    EXPECT_EQ(QFileInfo(QString::fromStdString(tags.artPath)).path().toStdString(),
              SongArtFolder());
    EXPECT_EQ(ReadBytes(QString::fromStdString(tags.artPath)), said.picture);
    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(Tags(), tags);

    // The album's next song shares the one picture file.
    m_engine->PlaySongFile(Local(second));
    EXPECT_NE(Tags().title, "Blue Mo\xc3\xb6n");
    ASSERT_TRUE(PumpUntil([this] { return Tags().title == "Second"; }));
    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(Tags().artPath, tags.artPath);
    EXPECT_EQ(Tags().nTrackNumber, 8u);

    m_engine->PlaySongFile(Local(Songs().shortSong));
    EXPECT_EQ(Tags(), CSongTags());
    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(Tags(), CSongTags());
}

// A song without a picture of its own shows a cover file beside it; one with its own picture
// shows its own.
TEST_F(EngineTest, ACoverBesideASongIsThePictureOfASongWithoutOne)
{
    QTemporaryDir dir;
    const QString untagged = dir.filePath("plain.mp3");
    const QString tagged = dir.filePath("tagged.mp3");
    ASSERT_TRUE(QFile::copy(Songs().shortSong, untagged));
    CTestTags said;
    said.picture = MakePicture(2);
    ASSERT_TRUE(WriteTaggedMp3(tagged, 0.5, said));
    ASSERT_TRUE(WriteBytes(dir.filePath("folder.jpg"), MakePicture(3)));
    ASSERT_TRUE(QDir().mkdir(dir.filePath("cover.jpg")));

    m_engine->PlaySongFile(Local(untagged));
    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(Tags().artPath, Local(dir.filePath("folder.jpg")));

    m_engine->PlaySongFile(Local(tagged));
    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(ReadBytes(QString::fromStdString(Tags().artPath)), said.picture);

    ASSERT_TRUE(QFile::remove(dir.filePath("folder.jpg")));
    m_engine->PlaySongFile(Local(untagged));
    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(Tags(), CSongTags());
}

// An ID3v2.4 tag of the given frames (each: four-character id, bytes) at the start of the song;
// its declared size may claim more than it holds.
QByteArray WithId3Tag(const QByteArray& song,
                      const std::vector<std::pair<QByteArray, QByteArray>>& frames,
                      int declaredExtra = 0)
{
    const auto syncsafe = [](quint32 value) {
        QByteArray bytes;
        for (int shift = 21; shift >= 0; shift -= 7)
            bytes.append(static_cast<char>((value >> shift) & 0x7f));
        return bytes;
    };
    QByteArray body;
    for (const auto& [id, bytes] : frames)
        body += id + syncsafe(static_cast<quint32>(bytes.size())) + QByteArray(2, '\0') + bytes;
    return QByteArray("ID3\x04\x00\x00", 6) +
           syncsafe(static_cast<quint32>(body.size() + declaredExtra)) + body + song;
}

// Tags of any size and any bytes are cut and cleaned, never held against the song: it plays.
TEST_F(EngineTest, HugeAndBrokenTagsAreCutAndTheSongStillPlays)
{
    QTemporaryDir dir;
    const QByteArray song = ReadBytes(Songs().shortSong);
    const QByteArray utf8 = QByteArray(1, '\x03');
    const QByteArray hugeTitle = utf8 + QByteArray(300000, 'x');
    const QByteArray brokenText = utf8 + QByteArray("Bad \xff\xfe\x80\n\x01 title");
    const QByteArray oddUtf16 = QByteArray(1, '\x01') + QByteArray("\xff\xfe\x41", 3);
    const QByteArray notAPicture =
        utf8 + QByteArray("image/png\0\x03\0", 12) + QByteArray(5000, '\x5a');
    const struct
    {
        const char* szCase;
        QByteArray bytes;
    } cases[] = {
        {"a title of 300 KB", WithId3Tag(song, {{"TIT2", hugeTitle}, {"TPE1", utf8 + "Band"}})},
        {"texts that are not UTF-8", WithId3Tag(song, {{"TIT2", brokenText}, {"TALB", oddUtf16}})},
        {"a picture that is none", WithId3Tag(song, {{"APIC", notAPicture}})},
        {"a tag longer than the file", WithId3Tag(song, {{"TIT2", utf8 + "Cut"}}, 1 << 26)},
        {"a frame longer than its tag",
         WithId3Tag(song, {{"TIT2", utf8 + "Over"}}).replace(14, 4, "\x7f\x7f\x7f\x7f")},
    };
    const QDir art(QString::fromStdString(SongArtFolder()));
    const QStringList picturesBefore = art.entryList(QDir::Files);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        const QString path = dir.filePath(QString::fromLatin1(c.szCase) + ".mp3");
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        m_engine->PlaySongFile(Local(path));
        ASSERT_TRUE(WaitForSongEnd());
        EXPECT_NE(m_log.LastEnd(), CEngineLog::kNoEnd);
        const CSongTags tags = Tags();
        std::vector<std::string> texts = tags.artists;
        texts.push_back(tags.title);
        texts.push_back(tags.album);
        for (const std::string& text : texts) {
            EXPECT_LE(text.size(), kMaxTagTextBytes);
            EXPECT_EQ(CleanTagText(text), text);
        }
        EXPECT_EQ(tags.artPath, "");
        if (c.bytes.size() > 300000) {
            // Cut, not dropped, and the song's other tags still came.
            EXPECT_EQ(tags.title, std::string(kMaxTagTextBytes, 'x'));
            EXPECT_EQ(tags.artists, std::vector<std::string>{"Band"});
        }
    }
    // No picture was written for what was not one.
    EXPECT_EQ(art.entryList(QDir::Files), picturesBefore);
}

TEST_F(EngineTest, WithoutItsPlayerProgramEverySongCountsAsAbortedAtOnce)
{
    const QByteArray saved = qgetenv("TAVORO_PLAYER");
    qputenv("TAVORO_PLAYER", "/nonexistent-tavoro-folder/tavoro-player");
    CPlayerSupervisor player;
    CPlaybackEngine engine(player);
    engine.PlaySongFile(Local(Songs().shortSong));
    EXPECT_FALSE(engine.IsSongPlaying());
    qputenv("TAVORO_PLAYER", saved);
}

} // namespace

namespace {

using EState = CSongReport::EState;

// The engine tells what sounds: a song handed over is starting, then sounds, then ends, each
// report naming the file as the player got it (absolute, whatever the current folder's name)
// and, once known, its length; where the song stands is asked while it sounds, and nothing
// sounds after its end.
TEST_F(EngineTest, TheEngineReportsWhatSoundsFromItsStartToItsEnd)
{
    CReportLog log;
    m_engine->SetListener(&log);
    const CWorkingFolder inSongFolder(Local(QFileInfo(Songs().longSong).path()));
    m_engine->PlaySongFile("long.mp3");
    ASSERT_FALSE(log.reports.empty());
    EXPECT_EQ(log.reports.front().eState, EState::kStarting);
    EXPECT_EQ(log.reports.front().path, Local(Songs().longSong));
    ASSERT_TRUE(PumpUntil([this] { return m_engine->PositionUs() > 500000; }));
    EXPECT_TRUE(log.reports.back().Sounds());
    ASSERT_TRUE(WaitForSongEnd());

    EXPECT_EQ(log.States(),
              (std::vector<EState>{EState::kStarting, EState::kSounding, EState::kEnded}));
    const std::uint64_t serial = log.reports.front().nSerial;
    for (const CSongReport& report : log.reports)
        EXPECT_EQ(report.nSerial, serial);
    EXPECT_NEAR(static_cast<double>(log.reports.back().nLengthUs), 3e6, 3e5);
    EXPECT_EQ(m_engine->PositionUs(), -1);
    m_engine->SetListener(nullptr);
}

TEST_F(EngineTest, AStopAndAFileThatCannotPlayAreReportedAsSuchAndEachSongIsANewOne)
{
    CReportLog log;
    m_engine->SetListener(&log);
    m_engine->PlaySongFile(Local(Songs().longSong));
    ASSERT_TRUE(PumpUntil([&log] { return log.reports.back().Sounds(); }));
    m_engine->StopPlayback();
    EXPECT_EQ(log.reports.back().eState, EState::kStopped);
    EXPECT_EQ(m_engine->PositionUs(), -1) << "nothing sounds after a stop";
    const std::uint64_t stopped = log.reports.back().nSerial;

    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("notes.mp3"), "not a song"));
    for (const QString& path :
         {dir.filePath("notes.mp3"), dir.filePath("missing.mp3"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        log.reports.clear();
        m_engine->PlaySongFile(Local(path));
        ASSERT_TRUE(PumpUntil([&log] { return log.reports.back().eState == EState::kEnded; }));
        EXPECT_FALSE(log.reports.front().nSerial == stopped);
        EXPECT_EQ(log.States(), (std::vector<EState>{EState::kStarting, EState::kEnded}));
    }
    m_engine->SetListener(nullptr);
}

// An output that takes no sound holds the song: the engine says so once the song stands still,
// and that it sounds again once the output takes sound again.
TEST_F(EngineTest, AHeldOutputIsReportedAndItsEndToo)
{
    QTemporaryDir dir;
    const QString hold = dir.filePath("hold");
    ASSERT_TRUE(QFile(hold).open(QIODevice::WriteOnly));
    qputenv("TAVORO_SINK_HOLD", QFile::encodeName(hold));
    RestartThePlayer();
    CReportLog log;
    m_engine->SetListener(&log);
    m_engine->PlaySongFile(Local(Songs().longSong));
    ASSERT_TRUE(PumpUntil([&log] { return log.reports.back().eState == EState::kHeld; }, 20000));
    EXPECT_TRUE(m_engine->IsSongPlaying());

    ASSERT_TRUE(QFile::remove(hold));
    ASSERT_TRUE(
        PumpUntil([&log] { return log.reports.back().eState == EState::kSounding; }, 20000));
    ASSERT_TRUE(WaitForSongEnd());
    qunsetenv("TAVORO_SINK_HOLD");
    m_engine->SetListener(nullptr);
}

} // namespace
