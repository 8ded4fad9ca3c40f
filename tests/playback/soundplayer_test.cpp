#include "playback/soundplayer.h"
#include "tests/playback/eventpump.h"
#include "tests/playback/sinkwatch.h"
#include "tests/playback/testmedia.h"

#include <QMap>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double kLongSound = 2.0;
constexpr double kShortSound = 0.2;

// A stopped pipeline can outlive its release by a moment while GStreamer finishes a state
// change it had scheduled on its own threads; it must not outlive it for long.
bool ReleasedSoon(const CSinkWatch& sinks)
{
    return PumpUntil([&sinks] { return sinks.LiveSinkCount() == 0; });
}

class SoundPlayerTest : public ::testing::Test
{
protected:
    SoundPlayerTest()
    {
        m_sounds[":/res/TURNON.wav"] = MakeWave(kLongSound);
        m_sounds[":/res/CLICK.wav"] = MakeWave(kShortSound);
        m_sounds[":/res/CHANGESTATION.wav"] = MakeWave(kShortSound);
        m_sounds[":/res/GARBAGE.wav"] = QByteArray("RIFF, but nothing a parser would take.");
        m_player = std::make_unique<CSoundPlayer>([this](const QString& path) {
            m_asked.append(path);
            return m_sounds.value(path);
        });
    }

    bool WaitForSilence()
    {
        return PumpUntil([this] { return !m_player->IsSoundPlaying(); });
    }

    CSinkWatch m_sinks;
    QMap<QString, QByteArray> m_sounds;
    QStringList m_asked;
    std::unique_ptr<CSoundPlayer> m_player;
};

TEST_F(SoundPlayerTest, PlaysTheWholeWaveAndReleasesItsPipelineAtTheEnd)
{
    m_player->PlaySound("ChangeStation");
    EXPECT_EQ(m_asked, QStringList{":/res/CHANGESTATION.wav"});
    EXPECT_TRUE(m_player->IsSoundPlaying());

    ASSERT_TRUE(WaitForSilence());
    ASSERT_EQ(m_sinks.SinkCount(), 1);
    EXPECT_EQ(m_sinks.Sink(0)->nBytes, WaveDataSize(kShortSound));
    EXPECT_TRUE(m_sinks.Sink(0)->bEos.load());
    EXPECT_TRUE(ReleasedSoon(m_sinks));
}

TEST_F(SoundPlayerTest, ASecondSoundCutsTheFirstOff)
{
    m_player->PlaySound("TurnOn");
    ASSERT_TRUE(PumpUntil([this] { return m_sinks.Sink(0)->nBuffers > 0; }));
    m_player->PlaySound("Click");

    const std::int64_t bytesAtCut = m_sinks.Sink(0)->nBytes;
    EXPECT_LT(bytesAtCut, WaveDataSize(kLongSound));
    ASSERT_TRUE(WaitForSilence());
    ASSERT_EQ(m_sinks.SinkCount(), 2);
    EXPECT_EQ(m_sinks.Sink(1)->nBytes, WaveDataSize(kShortSound));
    EXPECT_EQ(m_sinks.Sink(0)->nBytes, bytesAtCut);
    EXPECT_TRUE(ReleasedSoon(m_sinks));
}

TEST_F(SoundPlayerTest, RequestsThatPlayNothingStillStopTheSoundPlaying)
{
    const struct
    {
        const char* szCase;
        std::function<void(CSoundPlayer&)> request;
    } cases[] = {
        {"unknown name", [](CSoundPlayer& player) { player.PlaySound("NoSuchSound"); }},
        {"empty name", [](CSoundPlayer& player) { player.PlaySound(""); }},
        {"StopSound", [](CSoundPlayer& player) { player.StopSound(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        const int sinksBefore = m_sinks.SinkCount();
        m_player->PlaySound("TurnOn");
        ASSERT_TRUE(PumpUntil([this] { return m_sinks.Last()->nBuffers > 0; }));
        c.request(*m_player);
        EXPECT_FALSE(m_player->IsSoundPlaying());
        EXPECT_EQ(m_sinks.SinkCount(), sinksBefore + 1); // nothing new started
        EXPECT_TRUE(ReleasedSoon(m_sinks));
    }
}

TEST_F(SoundPlayerTest, AResourceThatIsNotAWaveEndsQuietly)
{
    m_player->PlaySound("Garbage");
    ASSERT_TRUE(WaitForSilence());
    EXPECT_TRUE(ReleasedSoon(m_sinks));
}

TEST_F(SoundPlayerTest, DestroyingThePlayerMidSoundReleasesEverything)
{
    m_player->PlaySound("TurnOn");
    ASSERT_TRUE(PumpUntil([this] { return m_sinks.Sink(0)->nBuffers > 0; }));
    m_player.reset();
    // Notices still queued for the destroyed player must not be delivered.
    EXPECT_TRUE(ReleasedSoon(m_sinks));
}

TEST(SoundPlayerOutputTest, NoUsableOutputMeansSilenceNotACrash)
{
    const QByteArray saved = qgetenv("TAVORO_AUDIO_SINK");
    const struct
    {
        const char* szCase;
        const char* szSink;
    } cases[] = {
        {"output that fails to open", "filesink location=/nonexistent-tavoro-folder/out.raw"},
        {"no such output", "tavoronosuchsink"},
    };
    CSoundPlayer player([](const QString&) { return MakeWave(kShortSound); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        qputenv("TAVORO_AUDIO_SINK", c.szSink);
        player.PlaySound("Click");
        EXPECT_TRUE(PumpUntil([&player] { return !player.IsSoundPlaying(); }));
    }
    qputenv("TAVORO_AUDIO_SINK", saved);
}

TEST(SoundPlayerResourceTest, AMissingResourceIsSilent)
{
    CSinkWatch sinks;
    CSoundPlayer player;
    player.PlaySound("TavoroNoSuchSoundResource");
    EXPECT_FALSE(player.IsSoundPlaying());
    EXPECT_EQ(sinks.SinkCount(), 0);
}

} // namespace
