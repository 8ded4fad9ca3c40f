/*
 * Pins down what RefString promises its callers: copies share storage until one of them changes,
 * positions past the end throw a text, trims take only spaces, and the zero-terminated copy keeps
 * up with edits. ThrownText turns a throw into a value the tests can compare, with nullptr for no
 * throw. A derived class that trims dots checks that Trim dispatches to an overridden side trim.
 */
#include "support/refstring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kOutOfRange = "Out of range exception occurred";

// Runs action and returns the text it threw as const char*, or nullptr if it threw nothing.
template <typename Action> const char* ThrownText(Action action)
{
    try {
        action();
    } catch (const char* text) {
        // The pointer is used after the exception is gone, so the thrown text needs lasting
        // storage, as a string literal has.
        return text;
    }
    return nullptr;
}

TEST(RefStringTest, WritingThroughAnElementOfASharedStringLeavesTheOtherCopyUnchanged)
{
    RefString original("jukebox");
    RefString copy = original;
    ASSERT_TRUE(original.IsShared());

    // Element access must give copy its own characters before it hands out the reference, or the J
    // would show in original too.
    copy[0] = 'J';

    EXPECT_EQ(copy.View(), "Jukebox");
    EXPECT_EQ(original.View(), "jukebox");
    // Once copy has split off, original is the sole owner again, though nothing was done to it.
    EXPECT_FALSE(original.IsShared());
    EXPECT_FALSE(copy.IsShared());
}

TEST(RefStringTest, ErasingFromASharedStringLeavesTheOtherCopyUnchanged)
{
    RefString original("dancer");
    RefString copy = original;

    copy.Erase(1, 3);

    EXPECT_EQ(copy.View(), "der");
    EXPECT_EQ(original.View(), "dancer");
}

TEST(RefStringTest, ElementAccessAtOrPastTheLengthThrowsTheOutOfRangeText)
{
    RefString text("abc");
    EXPECT_STREQ(ThrownText([&] { static_cast<void>(text[3]); }), kOutOfRange);
    EXPECT_STREQ(ThrownText([&] { static_cast<void>(text[100]); }), kOutOfRange);
    RefString empty;
    EXPECT_STREQ(ThrownText([&] { static_cast<void>(empty[0]); }), kOutOfRange);
    EXPECT_EQ(ThrownText([&] { static_cast<void>(text[2]); }), nullptr);
}

TEST(RefStringTest, EraseClipsItsCountAndRejectsAStartPastTheEnd)
{
    struct Case
    {
        const char* what;
        std::uint32_t pos;
        std::uint32_t count;
        const char* expected;
    };
    // Start 2 plus count 4294967295 wraps to 1 in 32 bits, so a clip has to compare the count with
    // the 3 characters left, not the sum with the length.
    const Case cases[] = {
        {"at the length removes nothing", 5, RefString::npos, "hello"},
        {"at the length with a count removes nothing", 5, 3, "hello"},
        {"-1 removes the rest", 2, static_cast<std::uint32_t>(-1), "he"},
        {"a count past the end is clipped", 3, 50, "hel"},
        {"the whole string", 0, 5, ""},
        {"from the middle", 1, 3, "ho"},
        {"nothing", 2, 0, "hello"},
    };
    for (const Case& c : cases) {
        RefString text("hello");
        text.Erase(c.pos, c.count);
        EXPECT_EQ(text.View(), c.expected) << c.what;
    }

    // Start 5 is allowed, 6 is not, and the throw leaves the text whole.
    RefString text("hello");
    EXPECT_STREQ(ThrownText([&] { text.Erase(6, 1); }), kOutOfRange);
    EXPECT_EQ(text.View(), "hello");
}

TEST(RefStringTest, TrimsRemoveSpacesOnlyFromTheirOwnSide)
{
    struct Case
    {
        const char* input;
        const char* left;
        const char* right;
        const char* both;
    };
    const Case cases[] = {
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"    ", "", "", ""},
        {"", "", "", ""},
        {"\t a \t", "\t a \t", "\t a \t", "\t a \t"},
        {" \ta\t ", "\ta\t ", " \ta\t", "\ta\t"},
    };
    for (const Case& c : cases) {
        RefString left(c.input);
        RefString right(c.input);
        RefString both(c.input);
        left.TrimLeft();
        right.TrimRight();
        both.Trim();
        EXPECT_EQ(left.View(), c.left) << '"' << c.input << '"';
        EXPECT_EQ(right.View(), c.right) << '"' << c.input << '"';
        EXPECT_EQ(both.View(), c.both) << '"' << c.input << '"';
    }
}

// Trim goes through the virtual table, so a string type that trims differently on one side
// gets its own rule from Trim too.
class CDotTrimmedString final : public RefString
{
public:
    using RefString::RefString;
    void TrimLeft() override
    {
        // The length goes first: an empty view has no element 0 to read.
        while (Length() != 0 && View()[0] == '.')
            Erase(0, 1);
    }
};

TEST(RefStringTest, TrimCallsTheOverriddenSideTrims)
{
    CDotTrimmedString text("..x  ");
    // The override takes the dots, the inherited right trim the spaces.
    text.Trim();
    EXPECT_EQ(text.View(), "x");
}

TEST(RefStringTest, TrimOfASharedStringLeavesTheOtherCopyUnchanged)
{
    RefString original("  padded  ");
    RefString copy = original;
    copy.Trim();
    EXPECT_EQ(copy.View(), "padded");
    EXPECT_EQ(original.View(), "  padded  ");
}

TEST(RefStringTest, TheZeroTerminatedCopyFollowsChanges)
{
    RefString text("abc");
    EXPECT_STREQ(text.CStr(), "abc");
    // CStr has been called once by now, so a terminated copy kept from that call has to be
    // renewed.
    text[1] = 'X';
    EXPECT_STREQ(text.CStr(), "aXc");
    text.Erase(0, 1);
    EXPECT_STREQ(text.CStr(), "Xc");
}

TEST(RefStringTest, OrdersByBytes)
{
    EXPECT_LT(RefString("Apple"), RefString("apple"));
    EXPECT_LT(RefString("ab"), RefString("abc"));
    EXPECT_FALSE(RefString("b") < RefString("a"));
    EXPECT_EQ(RefString("same"), RefString("same"));
}

} // namespace
