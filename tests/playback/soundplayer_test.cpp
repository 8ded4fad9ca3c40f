/*
 * Drives CSoundPlayer against a separate player process and checks by the sink records what
 * sounded, how much of it and in which process. The fixture builds the watch, the supervisor and
 * the sound player, then waits for readiness; a playing test sends a request and pumps events
 * until the records show its effect. Byte counts are held against the WAVE data size that
 * DataBytes reads. The last test does without the watch and asks the player for a position
 * instead.
 */
#include "playback/playersupervisor.h"
#include "playback/soundplayer.h"
#include "player/soundbank.h"
#include "tests/playback/eventpump.h"
#include "tests/playback/playersinkwatch.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// The size of a sound's "data" chunk: what reaches the output of the whole sound.
std::int64_t DataBytes(const char* name)
{
    const CInterfaceSound* sound = FindInterfaceSound(name);
    if (!sound)
        return -1;
    // Starts after the 12-byte RIFF header and stops when fewer than 8 bytes, the length of a
    // chunk header, remain.
    for (std::size_t at = 12; at + 8 <= sound->nSize;) {
        std::uint32_t size = 0;
        std::memcpy(&size, sound->pData + at + 4, 4);
        if (std::memcmp(sound->pData + at, "data", 4) == 0)
            return size;
        // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes, a size
        // of 16 advances 24.
        at += 8 + size + (size & 1);
    }
    return -1;
}

class SoundPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sinks = std::make_unique<CPlayerSinkWatch>();
        m_player = std::make_unique<CPlayerSupervisor>();
        m_sounds = std::make_unique<CSoundPlayer>(*m_player);
        ASSERT_TRUE(PumpUntil([this] { return m_player->IsReady(); }));
    }

    // A stopped sound's sink is released by the player at once (or within a tenth of a second
    // when it will not let go); nothing of it stays.
    bool ReleasedSoon() const
    {
        // This also holds before the first sink is made, so a test has to see a sink before it
        // asks.
        return PumpUntil([this] { return m_sinks->LiveSinkCount() == 0; });
    }
    // Waits for a buffer and not just for the sink, so the sound is under way when this returns
    // true.
    bool Sounding(int i) const
    {
        return PumpUntil([this, i] {
            const auto sink = m_sinks->Sink(i);
            return sink && sink->nBuffers > 0;
        });
    }

    // Members are destroyed in reverse order: the sound player goes before the supervisor it was
    // built on, and the watch goes last.
    std::unique_ptr<CPlayerSinkWatch> m_sinks;
    std::unique_ptr<CPlayerSupervisor> m_player;
    std::unique_ptr<CSoundPlayer> m_sounds;
};

TEST_F(SoundPlayerTest, PlaysTheWholeSoundAndReleasesItsPipelineAtTheEnd)
{
    m_sounds->PlaySound("ChangeStation");

    // The count is tested first because Sink(0) is null until a sink is made. End of stream
    // follows the last buffer, so nBytes is final from here on.
    ASSERT_TRUE(PumpUntil([this] { return m_sinks->SinkCount() == 1 && m_sinks->Sink(0)->bEos; }));
    EXPECT_EQ(m_sinks->Sink(0)->nBytes, DataBytes("CHANGESTATION"));
    EXPECT_EQ(m_sinks->Sink(0)->nPid, m_player->Pid()) << "played by the player";
    EXPECT_TRUE(ReleasedSoon());
}

TEST_F(SoundPlayerTest, ASecondSoundCutsTheFirstOff)
{
    m_sounds->PlaySound("Tavoro");
    // Without this wait the second request could come before the first sound has a sink, and there
    // would be nothing to cut off.
    ASSERT_TRUE(Sounding(0));
    m_sounds->PlaySound("click");

    ASSERT_TRUE(PumpUntil([this] { return m_sinks->SinkCount() == 2 && m_sinks->Sink(1)->bEos; }));
    EXPECT_LT(m_sinks->Sink(0)->nBytes, DataBytes("TAVORO"));
    // Checked without pumping: by the end of the second sound the first sink must already be gone.
    EXPECT_FALSE(m_sinks->Sink(0)->bAlive) << "the first is released when the second starts";
    EXPECT_EQ(m_sinks->Sink(1)->nBytes, DataBytes("CLICK"));
    EXPECT_TRUE(ReleasedSoon());
}

TEST_F(SoundPlayerTest, RequestsThatPlayNothingStillStopTheSoundPlaying)
{
    const struct
    {
        const char* szCase;
        std::function<void(CSoundPlayer&)> request;
    } cases[] = {
        {"unknown name", [](CSoundPlayer& sounds) { sounds.PlaySound("NoSuchSound"); }},
        {"empty name", [](CSoundPlayer& sounds) { sounds.PlaySound(""); }},
        {"StopSound", [](CSoundPlayer& sounds) { sounds.StopSound(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        const int sinksBefore = m_sinks->SinkCount();
        m_sounds->PlaySound("Tavoro");
        // Sinks add up over the cases: the second case starts with one sink already counted and
        // waits for index 1.
        ASSERT_TRUE(Sounding(sinksBefore));
        c.request(*m_sounds);
        EXPECT_TRUE(ReleasedSoon());
        EXPECT_LT(m_sinks->Last()->nBytes, DataBytes("TAVORO"));
        EXPECT_EQ(m_sinks->SinkCount(), sinksBefore + 1) << "nothing new started";
    }
}

TEST_F(SoundPlayerTest, EverySoundOfTheJukeboxIsInThePlayer)
{
    for (const char* name : {"CHANGESTATION", "CLICK", "TAVORO", "TURNOFF", "TURNON"}) {
        SCOPED_TRACE(name);
        // DataBytes gives -1 for a missing sound or one without a data chunk, which fails here
        // just as an empty chunk does.
        EXPECT_GT(DataBytes(name), 0);
    }
    // Equal pointers mean that both spellings find the same entry.
    EXPECT_EQ(FindInterfaceSound("turnon"), FindInterfaceSound("TURNON"));
    EXPECT_EQ(FindInterfaceSound("TURNON.wav"), nullptr);
    EXPECT_EQ(FindInterfaceSound(""), nullptr);
}

// A player that has gone takes no sound: nothing waits for it, and the next player plays again.
TEST_F(SoundPlayerTest, ASoundWithoutAPlayerIsSilentAndTheNextPlayerPlaysAgain)
{
    const pid_t first = m_player->Pid();
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    // The pid has to change first, as readiness alone could still be that of the killed player.
    ASSERT_TRUE(PumpUntil([this, first] { return m_player->Pid() != first; }));
    ASSERT_TRUE(PumpUntil([this] { return m_player->IsReady(); }));
    m_sounds->PlaySound("Click");
    // The killed player was given no sound, so the new player's sink is the first one counted.
    ASSERT_TRUE(PumpUntil([this] { return m_sinks->SinkCount() == 1 && m_sinks->Sink(0)->bEos; }));
    EXPECT_EQ(m_sinks->Sink(0)->nPid, m_player->Pid());
}

TEST(SoundPlayerOutputTest, NoUsableOutputMeansSilenceNotACrash)
{
    UseTestPlayer();
    const QByteArray saved = qgetenv("TAVORO_AUDIO_SINK");
    const struct
    {
        const char* szCase;
        const char* szSink;
    } cases[] = {
        {"output that fails to open", "filesink location=/nonexistent-tavoro-folder/out.raw"},
        {"no such output", "tavoronosuchsink"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        // Set before the supervisor is made, since a child process gets its environment when it
        // starts.
        qputenv("TAVORO_AUDIO_SINK", c.szSink);
        CPlayerSupervisor player;
        CSoundPlayer sounds(player);
        ASSERT_TRUE(PumpUntil([&player] { return player.IsReady(); }));
        const pid_t pid = player.Pid();
        sounds.PlaySound("Click");
        sounds.PlaySound("TurnOn");
        // The player goes on: it still answers, and has not been replaced.
        bool bAnswered = false;
        struct CListener final : IPlayerListener
        {
            bool* pAnswered;
            explicit CListener(bool* answered) : pAnswered(answered) {}
            void OnPlayerMessage(const CPlayerMessage& message) override
            {
                if (message.eType == EPlayerMessage::kPosition)
                    *pAnswered = true;
            }
            void OnPlayerGone(const std::string&) override {}
        } listener(&bAnswered);
        player.AddListener(&listener);
        // Asked after both sounds, so a reply shows that the player still handles messages.
        ASSERT_TRUE(player.Send({EPlayerMessage::kQueryPosition, 1, {}}));
        EXPECT_TRUE(PumpUntil([&bAnswered] { return bAnswered; }));
        // The listener lives on this iteration's stack and has to be unregistered before it goes.
        player.RemoveListener(&listener);
        EXPECT_EQ(player.Pid(), pid);
    }
    qputenv("TAVORO_AUDIO_SINK", saved);
}

} // namespace
