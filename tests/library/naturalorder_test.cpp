/*
 * Holds the natural name order to two demands: CompareNaturally must give a known sign for each
 * pair of a table, and sorting with NaturallyBefore must end in one order whatever the start. The
 * second needs the tie-breaks the first checks, since std::sort keeps no order among names that
 * compare equal.
 */
#include "library/naturalorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

TEST(NaturalOrder, ComparesAsFileManagersShowNames)
{
    struct Case
    {
        const char* name;
        const char* a;
        const char* b;
        int nSign;
    };
    // The Cyrillic pair shows folding at work: by bytes 0x91 comes before 0xB0 and the sign would
    // be -1, but folded to small letters the first name comes second.
    const Case cases[] = {
        {"letters ignore case", "apple", "Banana", -1},
        {"digit runs by value", "Track 2.mp3", "Track 10.mp3", -1},
        {"digit runs by value, other case", "track 2.mp3", "Track 10.mp3", -1},
        {"leading zeros do not count", "Track 007.mp3", "Track 10.mp3", -1},
        {"long runs do not overflow", "x99999999999999999999999", "x100000000000000000000000", -1},
        {"a run longer than a number type, equal", "x123456789012345678901234567890",
         "x123456789012345678901234567890", 0},
        {"a shorter name that is a prefix comes first", "Track 1.mp3", "Track 1a.mp3", -1},
        {"digits before letters", "1 intro.mp3", "a.mp3", -1},
        {"a number then text", "Track 2b.mp3", "Track 2a.mp3", 1},
        {"the same name", "Song.mp3", "Song.mp3", 0},
        {"equal but for case: bytes decide", "A.mp3", "a.mp3", -1},
        {"equal but for leading zeros: bytes decide", "Track 01.mp3", "Track 1.mp3", -1},
        {"accented capitals fold", "\xC3\x89t\xC3\xA9 2.mp3", "\xC3\xA9t\xC3\xA9 10.mp3", -1},
        {"Cyrillic capitals fold", "\xD0\x91.mp3", "\xD0\xB0.mp3", 1},
        {"a broken UTF-8 byte sorts after letters", "\xFF.mp3", "z.mp3", 1},
        {"an empty name first", "", "a", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareNaturally(c.a, c.b), c.nSign) << c.name;
        // Swapping the names must turn the sign exactly, so the results are -1, 0 and 1, not just
        // any negative or positive number.
        EXPECT_EQ(CompareNaturally(c.b, c.a), -c.nSign) << c.name << " (swapped)";
    }
}

TEST(NaturalOrder, EveryArrivalOrderSortsTheSame)
{
    const std::vector<std::string> expected = {
        "A.mp3",
        "b.mp3",
        "Track 1.mp3",
        "track 01.mp3",
        "track 2.mp3",
        "Track 10.mp3",
        "track 10a.mp3",
        "Track 10b.mp3",
        "TRACK 100.mp3",
        "z.mp3",
        "\xC3\x89t\xC3\xA9.mp3", // accented letters after the Latin ones
    };
    std::vector<std::string> names = expected;
    // A fixed seed repeats the same shuffles on each run, so a failing round can be reproduced.
    std::mt19937 random(11);
    for (int round = 0; round < 50; ++round) {
        std::shuffle(names.begin(), names.end(), random);
        std::sort(names.begin(), names.end(), NaturallyBefore);
        ASSERT_EQ(names, expected) << "round " << round;
    }
}
