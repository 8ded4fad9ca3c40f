/*
 * Checks the dancer's frame counting tick by tick, with no window. RunTicks() steps the animation
 * and asks for its picture, and the tests compare the pictures in order. The frame and its
 * countdown live in the animation, so a second run continues where the first left off.
 */
#include "ui/jukebox/dancer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pictures shown over a run of ticks, each tick being Step() then PictureToShow().
std::vector<int> RunTicks(CDancerAnimation& dancer, bool bPowerOn, int ticks)
{
    std::vector<int> shown;
    for (int i = 0; i < ticks; ++i) {
        dancer.Step();
        shown.push_back(dancer.PictureToShow(bPowerOn));
    }
    return shown;
}

TEST(Dancer, OnFromTheStartDancesFramesOneToFourThreeTicksEach)
{
    CDancerAnimation dancer;
    const std::vector<int> expected = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 1, 1, 1, 2};
    EXPECT_EQ(RunTicks(dancer, true, 15), expected);
}

TEST(Dancer, OffShowsTheOffPictureWhileTheFrameKeepsCounting)
{
    CDancerAnimation dancer;
    EXPECT_EQ(RunTicks(dancer, false, 30), std::vector<int>(30, 0));
    // Frame n begins at tick 3(n - 1): frame 2 at tick 3, frame 11 at tick 30.
    EXPECT_EQ(dancer.m_nFrame, 11);
}

TEST(Dancer, TurnedOnAfterALongTimeOffStartsAtFrameOne)
{
    CDancerAnimation dancer;
    RunTicks(dancer, false, 31); // frame 11, countdown 200
    const std::vector<int> expected = {1, 2, 2, 2, 3};
    EXPECT_EQ(RunTicks(dancer, true, 5), expected);
}

TEST(Dancer, ShortTimeOffKeepsTheFrameWithinTheCycle)
{
    CDancerAnimation dancer;
    RunTicks(dancer, false, 4); // frame 2
    EXPECT_EQ(dancer.PictureToShow(true), 2);
}

TEST(Dancer, PictureNamesOfBothSets)
{
    // The male names run one ahead of k, 1 giving On2Male; a k outside 0 to 4 gives an empty name.
    struct
    {
        bool male;
        int k;
        const char* name;
    } const cases[] = {{false, 0, "247"},    {false, 1, "On1"},    {false, 4, "On4"},
                       {true, 0, "OffMale"}, {true, 1, "On2Male"}, {true, 3, "On4Male"},
                       {true, 4, "On5Male"}, {false, 5, ""},       {true, -1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CDancerAnimation::PictureName(c.male, c.k), QString::fromLatin1(c.name))
            << c.male << " " << c.k;
}

} // namespace
