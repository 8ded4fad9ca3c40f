#include "playback/engine.h"
#include "playback/enginediag.h"
#include "tests/playback/eventpump.h"
#include "tests/playback/noticereceiver.h"
#include "tests/playback/sinkwatch.h"
#include "tests/playback/testmedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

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

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Songs().shortSong.isEmpty()) << "could not encode the test songs";
        m_sinks = std::make_unique<CSinkWatch>();
        SetGraphNotifyWindow(&m_receiver);
        g_bSongPlaying = false;
    }

    void TearDown() override
    {
        StopPlayback();
        SetGraphNotifyWindow(nullptr);
        m_sinks.reset();
        g_bSongPlaying = false;
    }

    bool WaitForSongEnd()
    {
        return PumpUntil([] { return !IsSongPlaying(); });
    }

    CNoticeReceiver m_receiver;
    std::unique_ptr<CSinkWatch> m_sinks;
};

TEST_F(EngineTest, ASongPlayedToItsEndClearsTheFlagThroughACompletionNotice)
{
    QElapsedTimer clock;
    clock.start();
    PlaySongFile(Local(Songs().shortSong));
    EXPECT_TRUE(IsSongPlaying());

    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(LastEndNoticeCode(), EC_COMPLETE);
    // The sink plays in real time, so the end cannot come before the song has been heard.
    EXPECT_GE(clock.elapsed(), 400);
    ASSERT_EQ(m_sinks->SinkCount(), 1);
    EXPECT_GT(m_sinks->Sink(0)->nBytes.load(), 0);
    EXPECT_TRUE(m_sinks->Sink(0)->bEos.load());
    // The finished pipeline stays held until the next song or a stop.
    EXPECT_NE(CurrentGraphSerial(), 0u);
}

TEST_F(EngineTest, StopPlaybackReleasesThePipelineButKeepsTheFlag)
{
    StopPlayback(); // nothing to stop
    EXPECT_FALSE(IsSongPlaying());

    PlaySongFile(Local(Songs().longSong));
    ASSERT_TRUE(PumpUntil([this] { return m_sinks->Sink(0)->nBuffers > 0; }));
    StopPlayback();

    EXPECT_TRUE(IsSongPlaying());
    EXPECT_EQ(CurrentGraphSerial(), 0u);
    const std::int64_t bytesAtStop = m_sinks->Sink(0)->nBytes;
    EXPECT_TRUE(PumpUntil([this] { return m_sinks->LiveSinkCount() == 0; }));
    PumpFor(300);
    EXPECT_TRUE(IsSongPlaying());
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
        // As left over from a song that was stopped while it played: only a notice clears it.
        g_bSongPlaying = true;
        PlaySongFile(c.path);
        ASSERT_TRUE(WaitForSongEnd());
        EXPECT_EQ(LastEndNoticeCode(), EC_ERRORABORT);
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
        g_bSongPlaying = true;
        PlaySongFile(Local(path));
        ASSERT_TRUE(WaitForSongEnd());
        EXPECT_TRUE(LastEndNoticeCode() == EC_COMPLETE || LastEndNoticeCode() == EC_ERRORABORT);
    }
}

TEST_F(EngineTest, AnOutputThatFailsEndsTheSongWithAnAbort)
{
    m_sinks.reset();
    const CAudioSinkEnv env("filesink location=/nonexistent-tavoro-folder/out.raw");
    PlaySongFile(Local(Songs().shortSong));
    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_EQ(LastEndNoticeCode(), EC_ERRORABORT);
}

TEST_F(EngineTest, ASongThatCannotBeBuiltCountsAsAbortedAtOnce)
{
    m_sinks.reset();
    const CAudioSinkEnv env("tavoronosuchsink");
    g_bSongPlaying = true;
    PlaySongFile(Local(Songs().shortSong));
    EXPECT_FALSE(IsSongPlaying());
    EXPECT_EQ(CurrentGraphSerial(), 0u);
}

TEST_F(EngineTest, PathsAreTakenAsFileNamesRelativeToTheCurrentFolder)
{
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(Songs().shortSong).path()));
    const struct
    {
        const char* szCase;
        std::string path;
    } cases[] = {
        {"relative", "short.mp3"},
        {"characters escaped in a URI", Local(Songs().oddName)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        PlaySongFile(c.path);
        EXPECT_TRUE(WaitForSongEnd());
        EXPECT_EQ(LastEndNoticeCode(), EC_COMPLETE);
    }
    QDir::setCurrent(saved);
}

TEST_F(EngineTest, OnlyAValidNoticeForTheCurrentPipelineDrainsIt)
{
    m_receiver.SetForwarding(false);
    PlaySongFile(Local(Songs().longSong));
    const std::uint64_t replaced = CurrentGraphSerial();
    // Starting a missing file queues its error on the new pipeline's bus at once.
    PlaySongFile(Local(Songs().shortSong + ".missing"));
    const std::uint64_t current = CurrentGraphSerial();
    ASSERT_NE(current, replaced);
    ASSERT_TRUE(IsSongPlaying()); // the failed start left the first song's flag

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
        EXPECT_EQ(OnGraphNotify(c.nMessage, c.wParam, c.lParam), 0);
        EXPECT_TRUE(IsSongPlaying());
    }
    OnGraphNotify(WM_GRAPHNOTIFY, 0, current);
    EXPECT_FALSE(IsSongPlaying());
    EXPECT_EQ(LastEndNoticeCode(), EC_ERRORABORT);
}

TEST_F(EngineTest, TwoQuickStartsLeaveExactlyOnePipeline)
{
    PlaySongFile(Local(Songs().longSong));
    const std::uint64_t first = CurrentGraphSerial();
    PlaySongFile(Local(Songs().longSong));
    const std::uint64_t second = CurrentGraphSerial();
    m_receiver.Forget();

    EXPECT_NE(first, second);
    ASSERT_EQ(m_sinks->SinkCount(), 2);
    EXPECT_TRUE(PumpUntil([this] { return !m_sinks->Sink(0)->bAlive; }));
    EXPECT_TRUE(m_sinks->Sink(1)->bAlive.load());
    ASSERT_TRUE(PumpUntil([this] { return m_sinks->Sink(1)->nBuffers > 0; }));
    PumpFor(200);
    // Notices the first pipeline left in the queue went with it.
    for (const std::uint64_t serial : m_receiver.Serials())
        EXPECT_EQ(serial, second);
    EXPECT_TRUE(IsSongPlaying());
    StopPlayback();
    EXPECT_TRUE(PumpUntil([this] { return m_sinks->LiveSinkCount() == 0; }));
}

TEST_F(EngineTest, ANewNotifyWindowTakesOverAtTheNextSong)
{
    CNoticeReceiver next;
    PlaySongFile(Local(Songs().shortSong));
    const std::uint64_t first = CurrentGraphSerial();
    SetGraphNotifyWindow(&next);
    ASSERT_TRUE(WaitForSongEnd());
    EXPECT_TRUE(next.Serials().empty());

    PlaySongFile(Local(Songs().shortSong));
    ASSERT_TRUE(WaitForSongEnd());
    ASSERT_FALSE(next.Serials().empty());
    for (const std::uint64_t serial : next.Serials())
        EXPECT_NE(serial, first);
}

TEST_F(EngineTest, ANullNotifyWindowSilencesThePlayingPipeline)
{
    PlaySongFile(Local(Songs().shortSong));
    ASSERT_TRUE(PumpUntil([this] { return m_sinks->Sink(0)->nBuffers > 0; }));
    SetGraphNotifyWindow(nullptr);
    m_receiver.Forget();
    ASSERT_TRUE(PumpUntil([this] { return m_sinks->Sink(0)->bEos.load(); }));
    PumpFor(300);
    EXPECT_TRUE(m_receiver.Serials().empty());
    EXPECT_TRUE(IsSongPlaying());
}

TEST_F(EngineTest, AWindowDestroyedWhilePlayingIsNeverPostedTo)
{
    auto window = std::make_unique<CNoticeReceiver>();
    SetGraphNotifyWindow(window.get());
    PlaySongFile(Local(Songs().shortSong));
    ASSERT_TRUE(PumpUntil([this] { return m_sinks->Sink(0)->nBuffers > 0; }));
    window.reset();
    ASSERT_TRUE(PumpUntil([this] { return m_sinks->Sink(0)->bEos.load(); }));
    PumpFor(300);
    EXPECT_TRUE(IsSongPlaying()); // nobody was left to hear the end

    // The engine forgot the window too: the next song has nobody to post to either.
    PlaySongFile(Local(Songs().shortSong));
    ASSERT_TRUE(PumpUntil([this] { return m_sinks->Sink(1) && m_sinks->Sink(1)->bEos; }));
    PumpFor(300);
    EXPECT_TRUE(IsSongPlaying());
}

} // namespace
