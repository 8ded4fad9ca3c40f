/*
 * Drives one jukebox controller by its commands and compares what reaches three recording fakes
 * (the engine, the sounds and the window) and what the controller's signals and getters say with
 * the expected steps. A test fills the song list, brings the controller into a state, often clears
 * the records so that only the command under test counts, gives the command and reads the records.
 * Songs do not play here: the fake engine is told by the test when a song sounds, ends or cannot
 * run. The failure and settling tests also turn the Qt event loop, as their effects come with a
 * later turn and not within the call. Rules with many cases are kept as tables of inputs and
 * expected results.
 */
#include "controller/controller.h"
#include "library/songlist.h"
#include "library/songpaths.h"
#include "tests/fakes/recordingfakes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The controller is declared last, so it is built after the list and the fakes it is given and
// destroyed before them; it takes itself off the engine as its listener when it goes, which needs
// an engine that still lives.
class ControllerTest : public ::testing::Test
{
protected:
    // Numbers the songs from 0 on each call, so a second call appends "song0.mp3" again instead of
    // going on counting. The title keeps its ".mp3" in the list, while the window's title shows
    // "song0" without it.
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
    CJukeboxController m_controller{m_songs, m_engine, m_sounds, m_view};
};

// One row of the button table: the state before UpdateButtonStates and what both buttons must be
// after it.
struct CButtonCase
{
    const char* name;
    // 1 switches the jukebox on before the update, 0 leaves it off.
    int power;
    int songs;
    // Written straight into the fake window, so that a row can tell "left as it was" from "set to
    // this value": the two empty rows that are on differ in this alone.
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
    // The drop's way of switching on starts no song and accepts an empty list; OnTurnOnOff with an
    // empty list would end switched off and the "OnEmpty" rows could not be reached.
    if (c.power == 1)
        m_controller.PowerOnForDrop();
    ASSERT_EQ(m_controller.IsOn(), c.power == 1);
    // Set after the power, so that UpdateButtonStates is the one call between this value and the
    // checks.
    m_view.m_bPowerEnabled = c.powerEnabledBefore;
    m_controller.UpdateButtonStates();
    EXPECT_EQ(m_view.m_bPowerEnabled, c.expectPowerEnabled);
    EXPECT_EQ(m_view.m_bPlayNextEnabled, c.expectPlayNextEnabled);
    EXPECT_EQ(m_controller.CanPlayNext(), c.expectPlayNextEnabled);
    // Compared only while off: while on, the window's flag is the one the test wrote, behind the
    // controller's back, and need not agree with the controller's own answer.
    if (c.power == 0) {
        EXPECT_EQ(m_controller.CanTurnOnOff(), c.expectPowerEnabled);
    }
}

// The rows fix the two rules: off, the power button needs at least one song; Play Next needs the
// jukebox on and at least two songs, as with one there is no other song to go to. The names become
// part of the test names, so they must be unique and made of letters and digits.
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

// The window's log alone, without the sounds and the engine between its entries. The first
// "pause:200" belongs to starting the song, as it follows the title wherever a song is started;
// the second belongs to switching on and comes before the dancer.
TEST_F(ControllerTest, TurnOnWithSongsPlaysTheCurrentSongInOrder)
{
    AddSongs(3);
    m_controller.OnTurnOnOff();

    EXPECT_TRUE(m_controller.IsOn());
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"TurnOn"});
    ASSERT_EQ(m_engine.m_started.size(), 1u);
    EXPECT_EQ(m_engine.m_started[0], "/music/song0.mp3");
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

// The command on an empty list while off takes the path of Turn Off: it plays that sound and stops
// the engine once although nothing played. PressTurnOnOff is the way in that heeds the disabled
// button.
TEST_F(ControllerTest, PowerCommandWithEmptyListTurnsOff)
{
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
    // What switching on recorded is dropped, so the checks below see the second command alone. The
    // engine's stops are not reset: the count of 1 also says that switching on stopped nothing.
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

// A player program that cannot run: on the next turn of the event loop (the engine may be in the
// middle of a call when it finds out) the jukebox switches off as Turn Off does and the user is
// told, once, however often the engine says it.
TEST_F(ControllerTest, PlaybackThatCannotRunSwitchesOffAndIsToldOnce)
{
    // Each round has its own list, fakes and controller, not the fixture's, so that an error told
    // in the first round cannot hide a missing one in the second.
    for (const bool bOn : {true, false}) {
        SCOPED_TRACE(bOn ? "while on" : "while off");
        CSongList songs;
        songs.AppendSong("a.mp3", "/music/a.mp3");
        CFakeEngine engine;
        CRecordingSounds sounds;
        CRecordingView view;
        CJukeboxController controller(songs, engine, sounds, view);
        if (bOn)
            controller.OnTurnOnOff();
        view.m_log.clear();
        sounds.m_played.clear();

        // The engine reports the failure from inside its own call, where a Turn Off would call
        // back into it with a stop; that is why the log must still be empty right after.
        engine.Break();
        EXPECT_TRUE(view.m_log.empty()) << "nothing happens inside the engine's call";
        QCoreApplication::processEvents();
        // The same failure said again once the first was handled. The log is not cleared in
        // between, so a second "playback-error" or a second Turn Off would show in the comparison
        // below.
        engine.Break();
        QCoreApplication::processEvents();

        EXPECT_FALSE(controller.IsOn());
        const std::vector<std::string> whileOn = {"title:The Tavoro Jukebox",
                                                  "off-picture",
                                                  "caption:TurnOn",
                                                  "pause:30",
                                                  "dancer",
                                                  "playback-error"};
        // While off there is nothing to switch off: the user is told, but no sound, caption or
        // stop goes with it.
        EXPECT_EQ(view.m_log, bOn ? whileOn : std::vector<std::string>{"playback-error"});
        EXPECT_EQ(sounds.m_played,
                  bOn ? std::vector<std::string>{"TurnOff"} : std::vector<std::string>{});
        EXPECT_EQ(engine.m_nStops, bOn ? 1 : 0);
    }
}

// The engine knows its one listener for as long as the controller lives.
TEST(ControllerEngineTest, TheControllerListensToTheEngineWhileItLives)
{
    // Declared outside the inner block, so that the engine outlives the controller and its
    // listener can still be read afterwards. A pointer left behind would have the engine report to
    // a destroyed object.
    CSongList songs;
    CFakeEngine engine;
    CRecordingSounds sounds;
    CRecordingView view;
    {
        CJukeboxController controller(songs, engine, sounds, view);
        EXPECT_NE(engine.m_pListener, nullptr);
    }
    EXPECT_EQ(engine.m_pListener, nullptr);
}

// The steps of each command, in the order the jukebox takes them, as one sequence across the
// sounds, the engine, the window and the pauses.
TEST(ControllerSequenceTest, EachCommandTakesItsStepsInTheirOrder)
{
    const std::string suffix = " - The Tavoro Jukebox";
    // Each row brings the jukebox into a state with "before", then gives "command", whose steps
    // alone are compared. An empty list of steps means that the command must do nothing at all.
    const struct
    {
        const char* szCase;
        std::function<void(CJukeboxController&, CFakeEngine&)> before;
        std::function<void(CJukeboxController&, CFakeEngine&)> command;
        std::vector<std::string> expected;
    } cases[] = {
        {"Turn On",
         [](CJukeboxController&, CFakeEngine&) {},
         [](CJukeboxController& c, CFakeEngine&) { c.OnTurnOnOff(); },
         {"sound TurnOn", "caption TurnOff", "play /music/song0.mp3", "title song0" + suffix,
          "pause 200", "pause 200", "dancer"}},
        {"Turn Off",
         [](CJukeboxController& c, CFakeEngine&) { c.OnTurnOnOff(); },
         [](CJukeboxController& c, CFakeEngine&) { c.OnTurnOnOff(); },
         {"title The Tavoro Jukebox", "off-picture", "sound TurnOff", "caption TurnOn", "stop",
          "pause 30", "dancer"}},
        {"Play Next",
         [](CJukeboxController& c, CFakeEngine&) { c.OnTurnOnOff(); },
         [](CJukeboxController& c, CFakeEngine&) { c.OnPlayNext(); },
         {"stop", "pause 30", "sound CHANGESTATION", "play /music/song1.mp3",
          "title song1" + suffix, "pause 200"}},
        {"the tick after a song's end",
         [](CJukeboxController& c, CFakeEngine&) { c.OnTurnOnOff(); },
         [](CJukeboxController& c, CFakeEngine& e) {
             // The end of a song does not itself start the next one: the engine has merely
             // finished, and the controller finds that out at its next tick. The steps are those
             // of Play Next without "stop" and "pause 30", as nothing is left to stop.
             e.EndSong();
             c.AdvanceIfSongEnded();
         },
         {"sound CHANGESTATION", "play /music/song1.mp3", "title song1" + suffix, "pause 200"}},
        {"the tick while a song plays",
         [](CJukeboxController& c, CFakeEngine&) { c.OnTurnOnOff(); },
         [](CJukeboxController& c, CFakeEngine&) { c.AdvanceIfSongEnded(); },
         {}},
        {"a song chosen in the editor",
         [](CJukeboxController& c, CFakeEngine&) { c.OnTurnOnOff(); },
         [](CJukeboxController& c, CFakeEngine&) { c.PlaySongAt(2); },
         {"play /music/song2.mp3", "title song2" + suffix, "pause 200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CCallRecord record;
        CSongList songs;
        for (int i = 0; i < 3; ++i) {
            const std::string title = "song" + std::to_string(i) + ".mp3";
            songs.AppendSong(title, "/music/" + title);
        }
        // The three fakes write into the same record. Separate logs could show the order within
        // each fake, but not that the song starts before its title is shown, for instance.
        CFakeEngine engine(&record);
        CRecordingSounds sounds(&record);
        CRecordingView view(&record);
        CJukeboxController controller(songs, engine, sounds, view);
        c.before(controller, engine);
        // Drops the steps that led to the starting state, including any calls made while the
        // controller was built.
        record.Clear();
        c.command(controller, engine);
        EXPECT_EQ(record.Calls(), c.expected);
    }
}

// What the engine says of the song the controller started is what the controller tells: whether
// it sounds, and, once it has said so (or a second has passed), that the new song has settled.
TEST_F(ControllerTest, TheEnginesReportOfTheSongStartedIsKeptAndAnnounced)
{
    // The test follows one controller through a start, the engine's word that the song sounds, the
    // power-off command, the song's end, and a second start ended by Turn Off. The getters and the
    // signals are checked side by side.
    AddSongs(2);
    std::vector<CSongReport::ESound> sounds;
    int nAnnounced = 0;
    QObject::connect(&m_controller, &CJukeboxController::SoundChanged,
                     [&sounds](CSongReport::ESound eSound) { sounds.push_back(eSound); });
    QObject::connect(&m_controller, &CJukeboxController::SongAnnounced,
                     [&nAnnounced] { ++nAnnounced; });
    m_controller.OnTurnOnOff();
    // A song started is not yet a song that sounds: its path is known at once, but SoundChanged
    // stays quiet until the engine speaks, as silence before and silence now is no change.
    EXPECT_FALSE(m_controller.SongSounds());
    EXPECT_FALSE(m_controller.IsSongSettled());
    EXPECT_EQ(m_controller.SongReport().path, "/music/song0.mp3");
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(nAnnounced, 0) << "not before the song has settled";

    // The engine's word settles the song at once, without waiting for the time bound, so the
    // announcement has been made by the time this call returns; no event loop is turned here.
    m_engine.Sound();
    EXPECT_TRUE(m_controller.SongSounds());
    EXPECT_TRUE(m_controller.IsSongSettled());
    EXPECT_EQ(sounds, std::vector<CSongReport::ESound>{CSongReport::ESound::kSounding});
    EXPECT_EQ(nAnnounced, 1);
    // The position is asked of the engine, in microseconds (1500000 is a second and a half), and
    // passed on unchanged while the song sounds. Once the song has ended it must be 0 and not this
    // last value.
    m_engine.m_nPositionUs = 1500000;
    EXPECT_EQ(m_controller.PositionUs(), 1500000);

    // The power-off command: the song goes on, and is still told, until it ends.
    m_controller.ClearPowerFlag();
    EXPECT_TRUE(m_controller.SongSounds());
    m_engine.EndSong();
    EXPECT_FALSE(m_controller.SongSounds());
    EXPECT_EQ(m_controller.PositionUs(), 0);

    // Turn Off stops the song: nothing sounds.
    m_controller.OnTurnOnOff();
    // The power flag was cleared above, so the command just given switched the jukebox on again
    // and started a song. This lets that song sound, so that the Turn Off that follows has
    // something to silence.
    m_engine.Sound();
    ASSERT_TRUE(m_controller.SongSounds());
    m_controller.OnTurnOnOff();
    EXPECT_FALSE(m_controller.SongSounds());
    EXPECT_EQ(m_controller.SongReport().eState, CSongReport::EState::kStopped);
}

// Reports can arrive late. One that belongs to a start already replaced must not be taken for the
// song that plays now.
TEST_F(ControllerTest, AReportOfAnEarlierSongChangesNothing)
{
    AddSongs(2);
    m_controller.OnTurnOnOff();
    // A copy of the report on song0, taken before Play Next starts song1. Changed to "sounding"
    // and sent afterwards, it would make song1 seem to sound if the controller looked at the state
    // alone.
    const CSongReport first = m_engine.Report();
    m_controller.OnPlayNext();
    CSongReport stale = first;
    stale.eState = CSongReport::EState::kSounding;
    m_engine.Tell(stale);
    EXPECT_FALSE(m_controller.SongSounds());
    EXPECT_EQ(m_controller.SongReport().path, "/music/song1.mp3");
}

TEST_F(ControllerTest, ANewSongSettlesAfterTheBoundWhenTheEngineSaysNothing)
{
    AddSongs(1);
    m_controller.OnTurnOnOff();
    ASSERT_FALSE(m_controller.IsSongSettled());
    // Turns the event loop until the song has settled or the time is up, whichever comes first.
    // The time is thus a ceiling: the long wait below ends as soon as the song settles. The loop
    // must turn, as the controller's time bound runs out through it.
    const auto pumpFor = [this](int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (!m_controller.IsSongSettled() && clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // Half the bound is well before it even on a slow machine, so that the check does not depend
    // on exact timing. The bound's count is used as milliseconds here.
    pumpFor(static_cast<int>(CJukeboxController::kSettleBound.count()) / 2);
    EXPECT_FALSE(m_controller.IsSongSettled()) << "not before its bound";
    // Far longer than is needed, so that a busy machine does not fail the test; a run in which the
    // song settles does not wait it out.
    pumpFor(5000);
    EXPECT_TRUE(m_controller.IsSongSettled());
}

// The songs' volume has one owner: clamped once, given to the engine, announced; what is no
// number changes nothing.
TEST_F(ControllerTest, TheSongsVolumeIsClampedGivenToTheEngineAndAnnounced)
{
    int nChanges = 0;
    std::vector<double> told;
    QObject::connect(&m_controller, &CJukeboxController::VolumeChanged,
                     [&nChanges, &told](double dVolume) {
                         ++nChanges;
                         told.push_back(dVolume);
                     });
    EXPECT_DOUBLE_EQ(m_controller.Volume(), 1.0);
    // The rows build on one another, each starting from the volume the one before left. From 1.0
    // the volume goes to 0.25, to 1.0 (2.0 clamped) and to 0.0 (-1.0 clamped); the last four rows
    // leave it there, so the engine is given 0.25, 1.0 and 0.0 and nothing more.
    const struct
    {
        double dAsked;
        // What SetVolume returns: whether the number could be used, not whether the volume
        // changed. The last row asks for the 0.0 already set and still gets true; the infinities
        // are refused, not clamped to an end of the range.
        bool bTaken;
        double dVolume;
    } cases[] = {
        {0.25, true, 0.25},
        {2.0, true, 1.0},
        {-1.0, true, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0.0},
        {std::numeric_limits<double>::infinity(), false, 0.0},
        {-std::numeric_limits<double>::infinity(), false, 0.0},
        {0.0, true, 0.0},
    };
    std::vector<double> given;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dAsked);
        const double before = m_controller.Volume();
        const int changesBefore = nChanges;
        EXPECT_EQ(m_controller.SetVolume(c.dAsked), c.bTaken);
        EXPECT_DOUBLE_EQ(m_controller.Volume(), c.dVolume);
        // Compared with the volume before the call: one signal for a change, none for a refused
        // number or for the same volume again.
        EXPECT_EQ(nChanges - changesBefore, c.dVolume != before ? 1 : 0);
        if (c.dVolume != before)
            given.push_back(c.dVolume);
    }
    // The list holds the changes alone, so this also says that the engine is not given the
    // starting volume of 1.0.
    EXPECT_EQ(m_engine.m_volumes, given) << "the engine is given each new volume once";
    EXPECT_EQ(told, given) << "each new volume is told once, as it is";
}

// One row of the advance table: the number of songs, the index that plays and the index that must
// follow it.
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

// The index is set before switching on, so that Turn On starts that song as the first start and
// the tick after its end makes the second. With three songs, index 2 is followed by 0; with one
// song, 0 is followed by 0, and the two starts show that it was played again.
TEST_P(AutoAdvanceTest, SongEndPlaysTheNextIndexWithWrap)
{
    const CAdvanceCase& c = GetParam();
    AddSongs(c.songs);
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

// The tick may come at any time, so the advance has two conditions: the jukebox is on and the song
// has ended. Without the second, each tick would cut the song short.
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

// Emptying the list behind the controller's back changes nothing at once. The tick after the
// song's end finds no song to go on to and takes the path of Turn Off, which leaves the power
// button disabled because the list is empty.
TEST_F(ControllerTest, ListEmptiedWhileOnTurnsOffAtTheSongsEnd)
{
    AddSongs(2);
    m_controller.OnTurnOnOff();
    m_songs.ClearSongList();
    m_sounds.m_played.clear();

    m_engine.EndSong();
    m_controller.AdvanceIfSongEnded();

    EXPECT_FALSE(m_controller.IsOn());
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"TurnOff"});
    EXPECT_EQ(m_view.m_caption, "TurnOn");
    EXPECT_FALSE(m_view.m_bPowerEnabled);
}

// Play Next breaks into a song that still plays, so it must stop the engine exactly once before
// the next start; the count is taken relative to the stops made before.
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

// Switching on as a drop does is how an empty list can be met while on. Play Next then has nothing
// to play and switches off instead of starting an empty path.
TEST_F(ControllerTest, PlayNextOnEmptyListTurnsOff)
{
    m_controller.PowerOnForDrop();
    m_sounds.m_played.clear();
    m_controller.OnPlayNext();
    EXPECT_FALSE(m_controller.IsOn());
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"TurnOff"});
    EXPECT_TRUE(m_engine.m_started.empty());
}

// The current index may name a place that no entry holds. Playing it neither skips to another song
// nor fails: the engine is given an empty path, and the title is an empty name followed by the
// suffix.
TEST_F(ControllerTest, MissingIndexPlaysAnEmptyPathWithTheBareSuffix)
{
    AddSongs(3);
    m_songs.RemoveSongByTitle("song1.mp3", 3); // leaves index 1 held by no entry
    m_controller.SetCurrentSong(1);
    // Switched on without starting anything, so that PlayCurrentSong makes the one start checked
    // below.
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

// Unlike Turn Off, this command leaves the song, the title and the caption alone: the caption
// still says "TurnOff" although the jukebox counts as off. The next OnTurnOnOff therefore switches
// on. Play Next is disabled, as it needs the jukebox on.
TEST_F(ControllerTest, PowerOffCommandOnlyClearsTheFlag)
{
    AddSongs(2);
    m_controller.OnTurnOnOff();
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

// What the controller announces, as a listener sees it at each of its signals.
struct CSeen
{
    bool bOn;
    std::string title;
    bool bCanPlayNext;

    bool operator==(const CSeen& other) const
    {
        return bOn == other.bOn && title == other.title && bCanPlayNext == other.bCanPlayNext;
    }
};

// Lets GoogleTest print a value when a comparison fails, for example as "on 'song0' next". It
// stands in the namespace of CSeen, where the lookup by argument finds it.
std::ostream& operator<<(std::ostream& out, const CSeen& seen)
{
    return out << (seen.bOn ? "on" : "off") << " '" << seen.title << "' "
               << (seen.bCanPlayNext ? "next" : "no-next");
}

// Records the controller's state at each of its signals. The state is read from the getters, not
// from what the signal carries: a signal sent before its change was made would be recorded with
// the old value.
class ControllerStateTest : public ControllerTest
{
protected:
    ControllerStateTest()
    {
        // It takes no arguments, so one function serves signals that carry different ones: Qt lets
        // a receiver take fewer arguments than the signal has.
        const auto see = [this] {
            m_seen.push_back(
                {m_controller.IsOn(), m_controller.NowPlaying().title, m_controller.CanPlayNext()});
        };
        using C = CJukeboxController;
        QObject::connect(&m_controller, &C::PowerChanged, see);
        QObject::connect(&m_controller, &C::CanTurnOnOffChanged, see);
        QObject::connect(&m_controller, &C::CanPlayNextChanged, see);
        QObject::connect(&m_controller, &C::VolumeChanged, see);
        QObject::connect(&m_controller, &C::SongNamed, see);
        QObject::connect(&m_controller, &C::SoundChanged, see);
        QObject::connect(&m_controller, &C::SongAnnounced, see);
    }

    std::vector<CSeen> m_seen;
};

// A song is told apart by its start and not by its path alone: the start number grows with each
// start, so a list that comes round to the same file still shows a new song. The test relies on
// the growth and not on particular numbers.
TEST_F(ControllerStateTest, NamesTheSongThatPlaysAndCountsTheStarts)
{
    AddSongs(2);
    EXPECT_FALSE(m_controller.NowPlaying().bNamed) << "nothing has played yet";

    m_controller.OnTurnOnOff();
    const CNowPlaying first = m_controller.NowPlaying();
    EXPECT_TRUE(first.bNamed);
    EXPECT_EQ(first.title, "song0");
    EXPECT_EQ(first.path, "/music/song0.mp3");
    EXPECT_EQ(first.nEntryId, m_songs.Entries()[0].id) << "the entry that plays";

    m_engine.EndSong();
    m_controller.AdvanceIfSongEnded();
    const CNowPlaying second = m_controller.NowPlaying();
    EXPECT_EQ(second.title, "song1");
    EXPECT_EQ(second.path, "/music/song1.mp3");
    EXPECT_EQ(second.nEntryId, m_songs.Entries()[1].id);
    EXPECT_GT(second.nStart, first.nStart);

    // The list wraps to the first song: the same song again is a new start.
    m_engine.EndSong();
    m_controller.AdvanceIfSongEnded();
    EXPECT_EQ(m_controller.NowPlaying().path, first.path);
    EXPECT_GT(m_controller.NowPlaying().nStart, second.nStart);

    // Dropped while the jukebox is on and a song from the list plays: the dropped file takes its
    // place under its own path, with entry id 0.
    m_controller.PlayDroppedFile("/dropped/song.mp3");
    EXPECT_EQ(m_controller.NowPlaying().path, "/dropped/song.mp3");
    EXPECT_EQ(m_controller.NowPlaying().nEntryId, 0u) << "a dropped file is no entry of the list";

    m_controller.OnTurnOnOff();
    EXPECT_EQ(m_controller.NowPlaying(), CNowPlaying()) << "the title names no song when off";
}

TEST_F(ControllerStateTest, PowerOffCommandKeepsTheSongNamed)
{
    AddSongs(2);
    m_controller.OnTurnOnOff();
    const CNowPlaying playing = m_controller.NowPlaying();
    m_controller.ClearPowerFlag();
    EXPECT_EQ(m_controller.NowPlaying(), playing) << "the song goes on under its title";
}

TEST_F(ControllerStateTest, EveryChangeIsAnnouncedAfterItIsMade)
{
    AddSongs(3);
    // Brings the button states in line with the three songs before anything is compared, so that
    // no leftover change of theirs is announced later.
    m_controller.UpdateButtonStates();
    // The steps run on the same controller, each from the state the one before left: on with
    // song0, then song1, then off. The last value is what a listener must see at the final signal
    // of the step.
    struct
    {
        const char* name;
        void (CJukeboxController::*action)();
        CSeen last;
    } const steps[] = {
        {"Turn On", &CJukeboxController::OnTurnOnOff, {true, "song0", true}},
        {"Play Next", &CJukeboxController::OnPlayNext, {true, "song1", true}},
        {"Turn Off", &CJukeboxController::OnTurnOnOff, {false, "", false}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        m_seen.clear();
        (m_controller.*step.action)();
        ASSERT_FALSE(m_seen.empty());
        // Signals in the middle of a command may see a state half way, for instance on but with no
        // song named yet. The final one must see the finished state, or a listener that reads at
        // each signal would be left with an old one.
        EXPECT_EQ(m_seen.back(), step.last);
    }

    // Nothing changed: nothing is announced.
    m_seen.clear();
    m_controller.UpdateButtonStates();
    m_controller.AdvanceIfSongEnded();
    EXPECT_TRUE(m_seen.empty());
}

// What each signal carries, as one sequence: only what changed, with its new value, in the order
// of the changes.
TEST_F(ControllerTest, EachSignalSaysWhatChangedWithItsNewValue)
{
    // Collects what the signals carry, in one list for all seven, so that both a missing or
    // repeated signal and a wrong order make the comparison fail.
    std::vector<std::string> told;
    using C = CJukeboxController;
    QObject::connect(&m_controller, &C::PowerChanged,
                     [&told](bool bOn) { told.push_back(bOn ? "power on" : "power off"); });
    QObject::connect(&m_controller, &C::CanTurnOnOffChanged, [&told](bool bCan) {
        told.push_back(bCan ? "power button" : "no power button");
    });
    QObject::connect(&m_controller, &C::CanPlayNextChanged,
                     [&told](bool bCan) { told.push_back(bCan ? "next" : "no next"); });
    QObject::connect(&m_controller, &C::VolumeChanged, [&told](double dVolume) {
        // std::to_string writes six decimals, so 0.5 appears as "volume 0.500000" below.
        told.push_back("volume " + std::to_string(dVolume));
    });
    QObject::connect(&m_controller, &C::SongNamed, [&told](const CNowPlaying& song) {
        told.push_back(song.bNamed ? "named " + song.title + " " + song.path : "none named");
    });
    QObject::connect(&m_controller, &C::SoundChanged, [&told](CSongReport::ESound eSound) {
        told.push_back(eSound == CSongReport::ESound::kSounding ? "sounding"
                       : eSound == CSongReport::ESound::kHeld   ? "held"
                                                                : "silent");
    });
    QObject::connect(&m_controller, &C::SongAnnounced,
                     [&told](const CNowPlaying& song, const CSongReport& report) {
                         told.push_back(song.bNamed ? "told " + song.title + " " + report.path
                                                    : "told none");
                     });
    AddSongs(2);
    m_controller.UpdateButtonStates();
    m_controller.OnTurnOnOff();
    m_engine.Sound();
    // A report on the same start with the state changed to held: a change of sound, but not of
    // what is known of the song, so "held" appears without a second "told song0".
    CSongReport held = m_engine.Report();
    held.eState = CSongReport::EState::kHeld;
    m_engine.Tell(held);
    m_controller.SetVolume(0.5);
    m_controller.OnPlayNext();
    // Song1 was started but the engine did not say that it sounds. Switching off therefore changes
    // no sound, and there is no second "silent" between "named song1" and "none named".
    m_controller.OnTurnOnOff();
    // The first update sends "no next" alone: with two songs the power button was usable before
    // and stays so, which is no change to tell.
    const std::vector<std::string> expected = {
        "no next", // off: Play Next cannot be pressed
        "power on",
        "named song0 /music/song0.mp3",
        "next",
        "sounding",                    // the engine says the song sounds...
        "told song0 /music/song0.mp3", // ...so it has settled
        "held",
        "volume 0.500000",
        "silent",                       // Play Next stops the song...
        "named song1 /music/song1.mp3", // ...and names the next, not told before it settles
        "power off",
        "none named",
        "told none", // song0 was told of: that is taken back
        "no next"};
    EXPECT_EQ(told, expected);
}

// A song is told once it has settled, again when what is known of it changes (its length only by
// a second or more), and that none is named once the title names none, if a song was told.
TEST_F(ControllerTest, ASongIsToldOnceSettledAndAgainWhenWhatIsKnownOfItChanges)
{
    // Keeps the report of each announcement. One that names no song is kept as an empty report, so
    // that the list also shows when an announcement was taken back.
    std::vector<CSongReport> told;
    QObject::connect(&m_controller, &CJukeboxController::SongAnnounced,
                     [&told](const CNowPlaying& song, const CSongReport& report) {
                         told.push_back(song.bNamed ? report : CSongReport());
                     });
    AddSongs(2);
    m_controller.OnTurnOnOff();
    // Tags that arrive early are kept and not lost: the single announcement made when the song
    // settles already carries "Blue Moon".
    CSongReport song = m_engine.Report();
    song.tags.title = "Blue Moon";
    m_engine.Tell(song);
    EXPECT_TRUE(told.empty()) << "tags before the song has settled are not told";
    m_engine.Sound();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.back().tags.title, "Blue Moon");

    // Sends the engine's present report with another length and everything else unchanged, so that
    // the length alone decides whether the song is told again.
    const auto withLength = [this](std::int64_t nLengthUs) {
        CSongReport report = m_engine.Report();
        report.nLengthUs = nLengthUs;
        m_engine.Tell(report);
    };
    // In microseconds, each row measured against the length last told and not the one last
    // reported. 215400000, 214700000 and 215900000 lie 0.4, 0.3 and 0.9 seconds from the 215000000
    // told, so none is told, although the third is 1.2 seconds from the one before it. 216000000
    // is a full second away and is told. -1 is no length and is not told.
    const struct
    {
        std::int64_t nLengthUs;
        bool bTold;
    } lengths[] = {{215000000, true},  {215400000, false}, {214700000, false},
                   {215900000, false}, {216000000, true},  {-1, false}};
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.nLengthUs);
        const std::size_t nBefore = told.size();
        withLength(c.nLengthUs);
        EXPECT_EQ(told.size() - nBefore, c.bTold ? 1u : 0u);
    }
    song = m_engine.Report();
    song.tags.album = "Night Songs";
    m_engine.Tell(song);
    ASSERT_EQ(told.back().tags.album, "Night Songs");

    // The power-off command leaves the song named: it is still told of.
    m_controller.ClearPowerFlag();
    song = m_engine.Report();
    song.tags.nTrackNumber = 3;
    const std::size_t nBefore = told.size();
    m_engine.Tell(song);
    EXPECT_EQ(told.size(), nBefore + 1);

    // Turn On again, and off before the next song has settled: what was told of the song before
    // is taken back once.
    m_controller.OnTurnOnOff();
    // The command before this one switched on, as the power flag had been cleared, and started a
    // song that has not settled. This one switches off, so what is taken back is the announcement
    // of the song before.
    m_controller.OnTurnOnOff();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), CSongReport()) << "none named";
    // The second round of on and off starts with nothing announced, so the count must stay where
    // it is; an announcement of "none" on every Turn Off would raise it.
    const std::size_t nAfterOff = told.size();
    m_controller.OnTurnOnOff();
    m_controller.OnTurnOnOff();
    EXPECT_EQ(told.size(), nAfterOff) << "nothing was told of this song, nothing is taken back";
}

TEST_F(ControllerStateTest, ButtonStatesFollowTheListAndAreAnnounced)
{
    AddSongs(1);
    m_controller.UpdateButtonStates();
    EXPECT_TRUE(m_controller.CanTurnOnOff());
    EXPECT_FALSE(m_controller.CanPlayNext());

    // A second entry with the same title and path as the first. For the buttons the number of
    // entries counts, so two are enough for Play Next.
    AddSongs(1);
    m_controller.OnTurnOnOff();
    EXPECT_TRUE(m_controller.CanPlayNext());

    // The editor empties the list: the change shows when the buttons are next updated.
    m_songs.ClearSongList();
    // Cleared after the list was emptied, so what is recorded comes from UpdateButtonStates. One
    // entry is expected: Play Next became disabled, the power button did not change, and song0 is
    // still named because it still plays.
    m_seen.clear();
    m_controller.UpdateButtonStates();
    EXPECT_FALSE(m_controller.CanPlayNext());
    EXPECT_TRUE(m_controller.CanTurnOnOff()) << "while on, the power button must stay usable";
    EXPECT_EQ(m_seen, (std::vector<CSeen>{{true, "song0", false}}));
}

// The Press methods ask first whether their button is enabled, while the On methods act in any
// case: OnTurnOnOff on an empty list would play "TurnOff" and stop the engine, PressTurnOnOff must
// do neither.
TEST_F(ControllerStateTest, PressesDoNothingWhileTheirButtonIsDisabled)
{
    // An empty list: the power button is disabled, so a press plays no "TurnOff" either.
    m_controller.UpdateButtonStates();
    m_controller.PressTurnOnOff();
    EXPECT_TRUE(m_sounds.m_played.empty());
    EXPECT_EQ(m_engine.m_nStops, 0);

    // A drop switches the jukebox on while the power button stays disabled: no press turns it
    // off, just as no click would.
    m_controller.PowerOnForDrop();
    m_sounds.m_played.clear();
    m_controller.PressTurnOnOff();
    m_controller.PressPlayNext();
    EXPECT_TRUE(m_controller.IsOn());
    EXPECT_TRUE(m_sounds.m_played.empty());
    EXPECT_EQ(m_engine.m_nStops, 0);
}

// With the buttons enabled a press must lead to the same sounds and starts as the commands
// themselves. The records run through the whole test without a reset, so the press made while off
// must have left nothing in them.
TEST_F(ControllerStateTest, PressesDoWhatTheClicksDo)
{
    AddSongs(3);
    m_controller.UpdateButtonStates();
    m_controller.PressPlayNext(); // off: Play Next is disabled
    EXPECT_TRUE(m_engine.m_started.empty());

    m_controller.PressTurnOnOff();
    EXPECT_TRUE(m_controller.IsOn());
    m_controller.PressPlayNext();
    EXPECT_EQ(m_engine.m_started,
              (std::vector<std::string>{"/music/song0.mp3", "/music/song1.mp3"}));
    m_controller.PressTurnOnOff();
    EXPECT_FALSE(m_controller.IsOn());
    EXPECT_EQ(m_sounds.m_played, (std::vector<std::string>{"TurnOn", "CHANGESTATION", "TurnOff"}));
}

// Where a media intent finds the jukebox.
enum class EIntentStart
{
    OffWithSongs,
    OnWithSongs,
    // An empty list: the power button is disabled.
    OffWithoutSongs,
    // Switched on by a drop with the list empty: on, and the power button still disabled.
    OnByDropWithoutSongs,
};

// The media controls' intents of a jukebox that has no pause, from every state they may find.
struct CIntentCase
{
    const char* name;
    void (CJukeboxController::*press)();
    EIntentStart start;
    bool expectOn;
    // The sounds and the songs the press alone started.
    std::vector<std::string> expectSounds;
    std::vector<std::string> expectStarted;
};

// GoogleTest calls this by its name to print a row when a test fails; without it the row would be
// shown as raw bytes.
void PrintTo(const CIntentCase& c, std::ostream* out)
{
    *out << c.name;
}

class MediaIntentTest : public ControllerTest, public ::testing::WithParamInterface<CIntentCase>
{
};

// Brings the jukebox into the row's state, checks that it is there, presses once and compares the
// power, the sounds and the starts.
TEST_P(MediaIntentTest, MapsOntoThePowerAndNextButtons)
{
    const CIntentCase& c = GetParam();
    const bool bWithSongs =
        c.start == EIntentStart::OffWithSongs || c.start == EIntentStart::OnWithSongs;
    if (bWithSongs)
        AddSongs(3);
    // Comes before switching on because the power button follows the list only while off. For the
    // drop row this disables the button, and switching on afterwards leaves it so.
    m_controller.UpdateButtonStates();
    if (c.start == EIntentStart::OnWithSongs)
        m_controller.OnTurnOnOff();
    if (c.start == EIntentStart::OnByDropWithoutSongs)
        m_controller.PowerOnForDrop();
    // Both conditions are asserted before the press: with a wrong starting state a row that
    // expects nothing to happen could pass without testing anything.
    ASSERT_EQ(m_controller.IsOn(), c.start == EIntentStart::OnWithSongs ||
                                       c.start == EIntentStart::OnByDropWithoutSongs);
    ASSERT_EQ(m_controller.CanTurnOnOff(), bWithSongs);
    m_sounds.m_played.clear();
    m_engine.m_started.clear();
    const bool bWasOn = m_controller.IsOn();
    const int nStops = m_engine.m_nStops;

    (m_controller.*c.press)();

    EXPECT_EQ(m_controller.IsOn(), c.expectOn);
    EXPECT_EQ(m_sounds.m_played, c.expectSounds);
    EXPECT_EQ(m_engine.m_started, c.expectStarted);
    // Turned off means the song that played was stopped too.
    if (!c.expectOn) {
        // Works in both directions: when the jukebox was on, the press must have stopped the
        // engine; when it was off already, the press must not have stopped it again.
        EXPECT_EQ(m_engine.m_nStops > nStops, bWasOn);
    }
}

using Strings = std::vector<std::string>;
// Play acts while off, Pause while on, and PlayPause chooses between them by the power. Switching
// on heeds the disabled power button, whereas Pause and PlayPause switch off in spite of it; the
// row for PressTurnOnOff shows the difference from the same starting state.
INSTANTIATE_TEST_SUITE_P(
    Table, MediaIntentTest,
    ::testing::Values(
        CIntentCase{"PlayTurnsOnWhenOff", &CJukeboxController::PressPlay,
                    EIntentStart::OffWithSongs, true, Strings{"TurnOn"},
                    Strings{"/music/song0.mp3"}},
        CIntentCase{"PlayLeavesOnAsItIs", &CJukeboxController::PressPlay, EIntentStart::OnWithSongs,
                    true, Strings{}, Strings{}},
        CIntentCase{"PlayDoesNothingWhilePowerIsDisabled", &CJukeboxController::PressPlay,
                    EIntentStart::OffWithoutSongs, false, Strings{}, Strings{}},
        CIntentCase{"PauseTurnsOffWhenOn", &CJukeboxController::PressPause,
                    EIntentStart::OnWithSongs, false, Strings{"TurnOff"}, Strings{}},
        CIntentCase{"PauseLeavesOffAsItIs", &CJukeboxController::PressPause,
                    EIntentStart::OffWithSongs, false, Strings{}, Strings{}},
        // The dropped song must stay stoppable although the power button is disabled.
        CIntentCase{"PauseTurnsOffADropOnAnEmptyJukebox", &CJukeboxController::PressPause,
                    EIntentStart::OnByDropWithoutSongs, false, Strings{"TurnOff"}, Strings{}},
        CIntentCase{"PlayPauseTurnsOn", &CJukeboxController::PressPlayPause,
                    EIntentStart::OffWithSongs, true, Strings{"TurnOn"},
                    Strings{"/music/song0.mp3"}},
        CIntentCase{"PlayPauseTurnsOff", &CJukeboxController::PressPlayPause,
                    EIntentStart::OnWithSongs, false, Strings{"TurnOff"}, Strings{}},
        CIntentCase{"PlayPauseTurnsOffADropOnAnEmptyJukebox", &CJukeboxController::PressPlayPause,
                    EIntentStart::OnByDropWithoutSongs, false, Strings{"TurnOff"}, Strings{}},
        CIntentCase{"PlayPauseDoesNothingWhilePowerIsDisabled", &CJukeboxController::PressPlayPause,
                    EIntentStart::OffWithoutSongs, false, Strings{}, Strings{}},
        // The power button's own press keeps to the button: disabled, it does nothing.
        CIntentCase{"PowerPressDoesNothingWhileDisabled", &CJukeboxController::PressTurnOnOff,
                    EIntentStart::OnByDropWithoutSongs, true, Strings{}, Strings{}},
        CIntentCase{"NextPlaysTheNextSongWhenOn", &CJukeboxController::PressPlayNext,
                    EIntentStart::OnWithSongs, true, Strings{"CHANGESTATION"},
                    Strings{"/music/song1.mp3"}},
        CIntentCase{"NextDoesNothingWhenOff", &CJukeboxController::PressPlayNext,
                    EIntentStart::OffWithSongs, false, Strings{}, Strings{}}),
    [](const auto& info) { return std::string(info.param.name); });

// While off the call is ignored as a whole: it starts nothing and does not move the current index
// either, so a later Turn On still begins with song0.
TEST_F(ControllerStateTest, PlaySongAtPlaysThatPlaceOnlyWhileOn)
{
    AddSongs(3);
    m_controller.PlaySongAt(2);
    EXPECT_TRUE(m_engine.m_started.empty());
    EXPECT_EQ(m_controller.CurrentSong(), 0);

    m_controller.OnTurnOnOff();
    m_controller.PlaySongAt(2);
    EXPECT_EQ(m_controller.CurrentSong(), 2);
    EXPECT_EQ(m_engine.m_started.back(), "/music/song2.mp3");
    EXPECT_EQ(m_controller.NowPlaying().title, "song2");
    // The next step goes on from there.
    m_engine.EndSong();
    // From index 2 of three songs the next step wraps to 0, which shows that the chosen place
    // became the current one and was not merely played once.
    m_controller.AdvanceIfSongEnded();
    EXPECT_EQ(m_engine.m_started.back(), "/music/song0.mp3");
}

// The index counts places in play order, so it has to move when an entry before it goes. Here
// index 2 of four becomes 1 when the first song is removed. When the playing song is removed at
// index 1, the list is left with song1 and song3 and the next step must reach song3.
TEST_F(ControllerStateTest, RemoveSongKeepsTheCurrentSongInItsPlace)
{
    AddSongs(4);
    m_controller.OnTurnOnOff();
    m_controller.PlaySongAt(2);
    const CNowPlaying playing = m_controller.NowPlaying();
    const std::uint64_t first = m_songs.SongsInPlayOrder()[0].id;
    const std::uint64_t current = m_songs.SongsInPlayOrder()[2].id;

    ASSERT_TRUE(m_controller.RemoveSong(first));
    EXPECT_EQ(m_controller.CurrentSong(), 1);
    EXPECT_EQ(m_songs.SongsInPlayOrder()[1].id, current) << "the same song stays current";

    // The song that plays is deleted: it goes on, and its successor follows it.
    const int nStops = m_engine.m_nStops;
    ASSERT_TRUE(m_controller.RemoveSong(current));
    // Deleting an entry does not touch playback: no stop, and the song stays named as before
    // although the list no longer holds it.
    EXPECT_EQ(m_engine.m_nStops, nStops);
    EXPECT_EQ(m_controller.NowPlaying(), playing);
    m_engine.EndSong();
    m_controller.AdvanceIfSongEnded();
    EXPECT_EQ(m_engine.m_started.back(), "/music/song3.mp3");

    // An id no entry has changes nothing.
    const int nCurrent = m_controller.CurrentSong();
    // This id was removed just above, so it is a value that was good once and no longer names an
    // entry. The call returns false and neither the list nor the index moves.
    EXPECT_FALSE(m_controller.RemoveSong(current));
    EXPECT_EQ(m_songs.SongCount(), 2);
    EXPECT_EQ(m_controller.CurrentSong(), nCurrent);
}

// Removing a place before the current one lowers the index by one; removing one after it leaves
// it. Removing the current place itself depends on the power: while off its successor slides into
// the same index, so that stays; while on the next step adds one first, so the index goes back by
// one. With 3 removed at 3 that gives 2, and the step reaches 3, where the successor now is.
TEST(CurrentSongAfterRemoval, KeepsNamingTheSameSong)
{
    struct Case
    {
        const char* name;
        int nCurrent;
        int nRemoved;
        // Makes a difference only when the removed place is the current one; the first two rows
        // give 2 with either power.
        bool bPowerOn;
        int nExpected;
    };
    const Case cases[] = {
        {"a song before the current one", 3, 1, false, 2},
        {"a song before the current one while on", 3, 1, true, 2},
        {"a song after the current one", 3, 5, true, 3},
        {"the current song while off: its successor becomes current", 3, 3, false, 3},
        {"the playing song: the next step reaches its successor", 3, 3, true, 2},
        {"the playing first song: -1, so the next step reaches its successor", 0, 0, true, -1},
        {"the current first song while off: its successor becomes current", 0, 0, false, 0},
        {"the playing last song", 3, 3, true, 2},
        {"a song after the first while the first plays", 0, 2, true, 0},
        {"after the first song was deleted, the next one too", -1, 0, true, -1},
        {"current past the end", 4, 2, true, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrentSongAfterRemoval(c.nCurrent, c.nRemoved, c.bPowerOn), c.nExpected)
            << c.name;
}

// A drop switches the jukebox on whether or not the file can be played; what is played depends on
// "MP3" occurring in the path in any case of letters.
TEST_F(ControllerStateTest, ADroppedFileSwitchesOnAndIsNamedInUpperCase)
{
    struct Case
    {
        const char* path;
        bool bPlays;
    };
    const Case cases[] = {
        {"/Music/Tune.mp3", true},
        {"/mp3s/tune.wav", true}, // "MP3" anywhere in the upper-cased path
        {"/music/tune.wav", false},
        {"", false}, // an item that is not a local file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts the row from off without a Turn Off, so that the check of the power below says
        // something about this drop and not the one before.
        if (m_controller.IsOn())
            m_controller.ClearPowerFlag();
        // A new fake has no starts recorded, so each row sees its own start or none.
        m_engine = CFakeEngine();
        m_controller.PlayDroppedFile(c.path);
        EXPECT_TRUE(m_controller.IsOn());
        if (!c.bPlays) {
            EXPECT_TRUE(m_engine.m_started.empty());
            continue;
        }
        EXPECT_EQ(m_engine.m_started, std::vector<std::string>{c.path}) << "as dropped";
        const std::string upper = UpperCaseAscii(c.path);
        // The title is the whole upper-cased path without its last four characters, whatever the
        // extension is: "/Music/Tune.mp3" becomes "/MUSIC/TUNE" and "/mp3s/tune.wav" becomes
        // "/MP3S/TUNE". The path given to the engine keeps its letters as they were.
        EXPECT_EQ(m_controller.NowPlaying().title, upper.substr(0, upper.size() - 4));
        EXPECT_EQ(m_controller.NowPlaying().path, c.path);
    }
}

// Zero is where the countdown rests. A value below zero is not brought back to it but goes on
// down, as -5 to -6, until the smallest int, which stays as it is because one less would overflow,
// and signed overflow is undefined in C++.
TEST(Countdown, RunsDownToZeroAndNeverOverflows)
{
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
        // A copy, as the function changes the variable it is given and the table's rows are const.
        int value = c.before;
        DecreaseCountdown(value);
        EXPECT_EQ(value, c.after) << "from " << c.before;
    }
}

} // namespace
