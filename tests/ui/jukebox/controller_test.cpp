/*
 * Checks the jukebox controller with no window: a real song list sits beside a fake engine and
 * recorders for the sounds and the view, and the controller works on references to all four. A
 * test fills the list, gives a command, then reads what the fakes kept. The view's log holds
 * captions, titles, pauses and pictures in one sequence, so order is checked there. The end of a
 * song takes two steps, EndSong() on the engine and then AdvanceIfSongEnded() on the controller.
 */
#include "library/songlist.h"
#include "tests/fakes/recordingfakes.h"
#include "ui/jukebox/controller.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class ControllerTest : public ::testing::Test
{
protected:
    // Numbers the songs from 0, so a test can work out the title and path from an index: index 1
    // is song1.mp3 in /music.
    void AddSongs(int n)
    {
        for (int i = 0; i < n; ++i) {
            const std::string title = "song" + std::to_string(i) + ".mp3";
            m_songs.AppendSong(title, "/music/" + title);
        }
    }

    CSongList m_songs;
    CFakeEngine m_engine;
    CRecordingSounds m_sounds;
    CRecordingView m_view;
    // Declared last because it is built from references to the four members above: they exist
    // before it and outlive it.
    CJukeboxController m_controller{m_songs, m_engine, m_sounds, m_view};
};

struct CButtonCase
{
    const char* name;
    int power;
    int songs;
    // Written into the view before the update, so a case can tell a button that was set from one
    // left alone.
    bool powerEnabledBefore;
    bool expectPowerEnabled;
    bool expectPlayNextEnabled;
};

class ButtonStatesTest : public ControllerTest, public ::testing::WithParamInterface<CButtonCase>
{
};

TEST_P(ButtonStatesTest, FollowPowerAndSongCount)
{
    const CButtonCase& c = GetParam();
    AddSongs(c.songs);
    // Switches on without starting a song, and also with an empty list, where the power command
    // takes the off path instead.
    if (c.power == 1)
        m_controller.PowerOnForDrop();
    ASSERT_EQ(m_controller.IsOn(), c.power == 1);
    m_view.m_bPowerEnabled = c.powerEnabledBefore;
    m_controller.UpdateButtonStates();
    EXPECT_EQ(m_view.m_bPowerEnabled, c.expectPowerEnabled);
    EXPECT_EQ(m_view.m_bPlayNextEnabled, c.expectPlayNextEnabled);
}

// While off, the power button follows the list: 0 songs disable it, 1 or more enable it. Play Next
// needs power and at least two songs, so one song gives false and two give true. The names become
// part of the test names, so they must be unique and plain letters or digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonStatesTest,
    ::testing::Values(CButtonCase{"OffEmpty", 0, 0, true, false, false},
                      CButtonCase{"OffOneSong", 0, 1, false, true, false},
                      CButtonCase{"OffThreeSongs", 0, 3, false, true, false},
                      // While on the power button is left as it was, enabled or not.
                      CButtonCase{"OnEmptyKeepsPowerEnabled", 1, 0, true, true, false},
                      CButtonCase{"OnEmptyKeepsPowerDisabled", 1, 0, false, false, false},
                      CButtonCase{"OnOneSong", 1, 1, true, true, false},
                      CButtonCase{"OnTwoSongs", 1, 2, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, TurnOnWithSongsPlaysTheCurrentSongInOrder)
{
    AddSongs(3);
    m_controller.OnTurnOnOff();

    EXPECT_TRUE(m_controller.IsOn());
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"TurnOn"});
    ASSERT_EQ(m_engine.m_started.size(), 1u);
    EXPECT_EQ(m_engine.m_started[0], "/music/song0.mp3");
    // The title is the song's without its four-character ending, song0.mp3 becoming song0. The
    // dancer changes only after the caption, the title and both pauses.
    const std::vector<std::string> expected = {
        "caption:TurnOff", "title:song0 - The Tavoro Jukebox", "pause:200", "pause:200", "dancer"};
    EXPECT_EQ(m_view.m_log, expected);
    EXPECT_TRUE(m_view.m_bPlayNextEnabled);
}

TEST_F(ControllerTest, TurnOnWithOneSongLeavesPlayNextDisabled)
{
    AddSongs(1);
    m_controller.OnTurnOnOff();
    EXPECT_TRUE(m_controller.IsOn());
    EXPECT_FALSE(m_view.m_bPlayNextEnabled);
}

TEST_F(ControllerTest, PowerCommandWithEmptyListTurnsOff)
{
    // The controller begins switched off, yet with no songs the power command takes the off path:
    // it plays TurnOff and stops the engine once, although nothing was started.
    m_controller.OnTurnOnOff();

    EXPECT_FALSE(m_controller.IsOn());
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"TurnOff"});
    EXPECT_TRUE(m_engine.m_started.empty());
    EXPECT_EQ(m_engine.m_nStops, 1);
    EXPECT_EQ(m_view.m_caption, "TurnOn");
    EXPECT_EQ(m_view.m_title, "The Tavoro Jukebox");
    EXPECT_FALSE(m_view.m_bPowerEnabled);
}

TEST_F(ControllerTest, TurnOffWhilePlayingStopsAndShowsTheOffPicture)
{
    AddSongs(3);
    m_controller.OnTurnOnOff();
    // Drops what turning on recorded. The stop count is not reset, so the 1 expected below covers
    // both presses and shows that turning on made no stop.
    m_view.m_log.clear();
    m_sounds.m_played.clear();

    m_controller.OnTurnOnOff();

    EXPECT_FALSE(m_controller.IsOn());
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"TurnOff"});
    EXPECT_EQ(m_engine.m_nStops, 1);
    const std::vector<std::string> expected = {"title:The Tavoro Jukebox", "off-picture",
                                               "caption:TurnOn", "pause:30", "dancer"};
    EXPECT_EQ(m_view.m_log, expected);
    EXPECT_TRUE(m_view.m_bPowerEnabled);
    EXPECT_FALSE(m_view.m_bPlayNextEnabled);
}

struct CAdvanceCase
{
    const char* name;
    int songs;
    int current;
    int expectNext;
};

class AutoAdvanceTest : public ControllerTest, public ::testing::WithParamInterface<CAdvanceCase>
{
};

TEST_P(AutoAdvanceTest, SongEndPlaysTheNextIndexWithWrap)
{
    const CAdvanceCase& c = GetParam();
    AddSongs(c.songs);
    // Chosen before power on, so the first song started is this one and the second is the result
    // of the advance. The next index is (current + 1) modulo the song count: 0 of 1 gives 0, 0 of
    // 3 gives 1, 2 of 3 gives 0.
    m_controller.SetCurrentSong(c.current);
    m_controller.OnTurnOnOff();
    m_sounds.m_played.clear();

    m_engine.EndSong();
    m_controller.AdvanceIfSongEnded();

    EXPECT_EQ(m_controller.CurrentSong(), c.expectNext);
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"CHANGESTATION"});
    ASSERT_EQ(m_engine.m_started.size(), 2u);
    EXPECT_EQ(m_engine.m_started[1], "/music/song" + std::to_string(c.expectNext) + ".mp3");
    EXPECT_EQ(m_view.m_title, "song" + std::to_string(c.expectNext) + " - The Tavoro Jukebox");
}

INSTANTIATE_TEST_SUITE_P(Table, AutoAdvanceTest,
                         ::testing::Values(CAdvanceCase{"OneSongReplaysItself", 1, 0, 0},
                                           CAdvanceCase{"FirstOfThree", 3, 0, 1},
                                           CAdvanceCase{"LastOfThreeWraps", 3, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, NoAdvanceWhileASongPlaysOrWhileOff)
{
    AddSongs(3);
    m_controller.AdvanceIfSongEnded(); // off: nothing
    EXPECT_TRUE(m_engine.m_started.empty());

    m_controller.OnTurnOnOff();
    m_controller.AdvanceIfSongEnded(); // on but still playing
    EXPECT_EQ(m_engine.m_started.size(), 1u);
    EXPECT_EQ(m_controller.CurrentSong(), 0);
}

TEST_F(ControllerTest, ListEmptiedWhileOnTurnsOffAtTheSongsEnd)
{
    AddSongs(2);
    m_controller.OnTurnOnOff();
    // The list is emptied while a song plays. When that song ends there is no next one, so the
    // controller takes the off path, and being off with an empty list also disables the power
    // button.
    m_songs.ClearSongList();
    m_sounds.m_played.clear();

    m_engine.EndSong();
    m_controller.AdvanceIfSongEnded();

    EXPECT_FALSE(m_controller.IsOn());
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"TurnOff"});
    EXPECT_EQ(m_view.m_caption, "TurnOn");
    EXPECT_FALSE(m_view.m_bPowerEnabled);
}

TEST_F(ControllerTest, PlayNextStopsThenPlaysTheNextSong)
{
    AddSongs(3);
    m_controller.OnTurnOnOff();
    const int stopsBefore = m_engine.m_nStops;
    m_sounds.m_played.clear();

    m_controller.OnPlayNext();

    EXPECT_EQ(m_engine.m_nStops, stopsBefore + 1);
    EXPECT_EQ(m_controller.CurrentSong(), 1);
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"CHANGESTATION"});
    EXPECT_EQ(m_engine.m_started.back(), "/music/song1.mp3");
}

TEST_F(ControllerTest, PlayNextOnEmptyListTurnsOff)
{
    m_controller.PowerOnForDrop();
    m_sounds.m_played.clear();
    m_controller.OnPlayNext();
    EXPECT_FALSE(m_controller.IsOn());
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"TurnOff"});
    EXPECT_TRUE(m_engine.m_started.empty());
}

TEST_F(ControllerTest, MissingIndexPlaysAnEmptyPathWithTheBareSuffix)
{
    AddSongs(3);
    m_songs.RemoveSongByTitle("song1.mp3", 3); // leaves index 1 held by no entry
    m_controller.SetCurrentSong(1);
    m_controller.PowerOnForDrop();
    m_controller.PlayCurrentSong();
    ASSERT_EQ(m_engine.m_started.size(), 1u);
    EXPECT_EQ(m_engine.m_started[0], "");
    EXPECT_EQ(m_view.m_title, " - The Tavoro Jukebox");
}

TEST_F(ControllerTest, DropPowerOnDoesNotStartTheList)
{
    AddSongs(2);
    m_controller.PowerOnForDrop();
    EXPECT_TRUE(m_controller.IsOn());
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"TurnOn"});
    EXPECT_EQ(m_view.m_caption, "TurnOff");
    EXPECT_TRUE(m_engine.m_started.empty());
}

TEST_F(ControllerTest, PowerOffCommandOnlyClearsTheFlag)
{
    AddSongs(2);
    m_controller.OnTurnOnOff();
    // Clearing the flag is not turning off: caption, title and engine stay as they were. The
    // buttons are refreshed all the same, so Play Next is disabled because the power is off.
    const std::string title = m_view.m_title;
    const int stops = m_engine.m_nStops;

    m_controller.ClearPowerFlag();

    EXPECT_FALSE(m_controller.IsOn());
    EXPECT_EQ(m_view.m_caption, "TurnOff");
    EXPECT_EQ(m_view.m_title, title);
    EXPECT_EQ(m_engine.m_nStops, stops);
    EXPECT_TRUE(m_view.m_bPowerEnabled);
    EXPECT_FALSE(m_view.m_bPlayNextEnabled);
}

TEST(Countdown, RunsDownToZeroAndNeverOverflows)
{
    // Zero stays at zero, but a value already below zero goes on down, -5 to -6, until the
    // smallest int, which is kept because one less would overflow.
    struct
    {
        int before;
        int after;
    } const cases[] = {{25, 24},
                       {1, 0},
                       {0, 0},
                       {-5, -6},
                       {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()}};
    for (const auto& c : cases) {
        int value = c.before;
        DecreaseCountdown(value);
        EXPECT_EQ(value, c.after) << "from " << c.before;
    }
}

} // namespace
