/*
 * Checks version comparison with tables of texts and expected results, then the playback runtime
 * check with the machine's own output and with one that cannot be made.
 */
#include "playback/runtimegate.h"
#include "playback/versiontext.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

TEST(VersionTextTest, InstalledVersionsAgainstTheOldMinimum)
{
    // Leading zeros do not count, a missing last part ranks below a present one, and a part too
    // long for a 64-bit integer must still compare as large.
    const struct
    {
        const char* szInstalled;
        bool bPasses;
    } cases[] = {
        {"6.01.05.0130", true},
        {"6.01.05.0129", false},
        {"6.00.01.0900", false},
        {"6.02.00.0000", true},
        {"6.1.5.130", true},
        {"6.6.7600.16385 (win7_rtm.090713-1255)", true},
        {"6.01.05", false},
        {"10.0.19041.1", true},
        {"6.01.05.0130.1", true},
        {"6.01.05.99999999999999999999999", true},
        {"", false},
        {"version six", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szInstalled);
        EXPECT_EQ(IsVersionAtLeast(c.szInstalled, "6.01.05.0130"), c.bPasses);
    }
}

TEST(VersionTextTest, ComparisonIsNumericAndSymmetric)
{
    // In "1.9.2" against "1.16" the second part decides, 9 being less than 16, although plain text
    // order would say the opposite.
    const struct
    {
        const char* szLeft;
        const char* szRight;
        int nOrder;
    } cases[] = {
        {"1.22.0", "1.16", 1},
        {"1.9.2", "1.16", -1},
        {"1.16", "1.16.0", -1},
        {"01.016", "1.16", 0},
        {"2.0", "1.99.99", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szLeft) + " vs " + c.szRight);
        EXPECT_EQ(CompareVersionText(c.szLeft, c.szRight), c.nOrder);
        // Swapping the sides must flip the sign, and equal versions stay at 0.
        EXPECT_EQ(CompareVersionText(c.szRight, c.szLeft), -c.nOrder);
    }
}

TEST(RuntimeGateTest, ThisMachinesRuntimeCarriesTheJukebox)
{
    EXPECT_FALSE(IsPlaybackRuntimeMissing());
}

TEST(RuntimeGateTest, AnOutputThatCannotBeMadeCountsAsMissing)
{
    const QByteArray saved = qgetenv("TAVORO_AUDIO_SINK");
    qputenv("TAVORO_AUDIO_SINK", "tavoronosuchsink");
    // EXPECT lets the test go on after a failure, so the variable is still put back for later
    // tests.
    EXPECT_TRUE(IsPlaybackRuntimeMissing());
    qputenv("TAVORO_AUDIO_SINK", saved);
}

} // namespace
