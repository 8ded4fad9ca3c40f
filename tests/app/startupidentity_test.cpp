// The launcher's start-up identity: which ids and tokens are taken, the "remove" message that ends
// an id's notice, and the time of the user's action an id carries.
#include "app/startupidentity.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <string>

namespace {

// The limit itself is allowed and one byte more is not. A space (0x20) passes, while the delete
// character (0x7F), control characters and bytes above ASCII are refused. The text with a NUL is
// built with its length, 4, because a std::string made from the bare literal would end at "id".
TEST(StartupIdentityTest, OnlyPrintableTextOfALauncherIsTaken)
{
    const struct
    {
        const char* szWhat;
        std::string text;
        bool bUsable;
    } cases[] = {
        {"an X11 start-up id", "xdg-launch/tavoro-1234-host-tavoro-jukebox-0_TIME5678", true},
        {"a Wayland token", "0d5e9f66-1c0b-4b8e-9a35-55a3f4a5e9d0", true},
        {"one with a space and a quote", "my \"launch\" 1", true},
        {"the longest", std::string(kMaxStartupTextBytes, 'a'), true},
        {"empty", "", false},
        {"too long", std::string(kMaxStartupTextBytes + 1, 'a'), false},
        {"a line break", "id\nremove: ID=other", false},
        {"a NUL", std::string("id\0x", 4), false},
        {"not ASCII", "caf\xc3\xa9", false},
        {"a delete character", "id\x7f", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUsableStartupText(c.text), c.bUsable) << c.szWhat;
}

// Plain text goes out bare. A space brings quotes around the id, and inside them a quote or a
// backslash gets a backslash before it.
TEST(StartupIdentityTest, TheRemoveMessageQuotesWhatMustBeQuoted)
{
    EXPECT_EQ(StartupRemoveMessage("menu-1_TIME42"), "remove: ID=menu-1_TIME42");
    EXPECT_EQ(StartupRemoveMessage("files 4"), "remove: ID=\"files 4\"");
    EXPECT_EQ(StartupRemoveMessage("a\"b\\c"), "remove: ID=\"a\\\"b\\\\c\"");
}

TEST(StartupIdentityTest, TheTimeOfTheUsersActionComesFromTheIdsEnd)
{
    EXPECT_EQ(StartupIdTime("menu-1_TIME42"), 42u);
    // The last _TIME counts, not the first. 4294967295 is the largest 32-bit value; one more, in
    // the next line, gives no time instead of wrapping round to 0.
    EXPECT_EQ(StartupIdTime("a_TIME1_TIME4294967295"), 4294967295u);
    EXPECT_EQ(StartupIdTime("menu-1_TIME4294967296"), std::nullopt);
    EXPECT_EQ(StartupIdTime("menu-1_TIME"), std::nullopt);
    EXPECT_EQ(StartupIdTime("menu-1_TIME12x"), std::nullopt);
    EXPECT_EQ(StartupIdTime("menu-1"), std::nullopt);
    EXPECT_EQ(StartupIdTime(""), std::nullopt);
}

TEST(StartupIdentityTest, TheLauncherPutsItInTheEnvironment)
{
    const QByteArray savedId = qgetenv("DESKTOP_STARTUP_ID");
    const QByteArray savedToken = qgetenv("XDG_ACTIVATION_TOKEN");
    qputenv("DESKTOP_STARTUP_ID", "menu-7_TIME9");
    // The control character makes the token unusable, yet the good id beside it is still taken:
    // the two are judged separately.
    qputenv("XDG_ACTIVATION_TOKEN", "token\x01");
    CStartupIdentity launch = StartupIdentityOfEnvironment();
    EXPECT_EQ(launch.startupId, "menu-7_TIME9");
    // What no launcher makes is not taken.
    EXPECT_EQ(launch.activationToken, "");
    qunsetenv("DESKTOP_STARTUP_ID");
    qputenv("XDG_ACTIVATION_TOKEN", "abc");
    launch = StartupIdentityOfEnvironment();
    EXPECT_EQ(launch.startupId, "");
    EXPECT_EQ(launch.activationToken, "abc");
    EXPECT_FALSE(launch.IsEmpty());
    qunsetenv("XDG_ACTIVATION_TOKEN");
    EXPECT_TRUE(StartupIdentityOfEnvironment().IsEmpty());

    // qgetenv gives a null array for a variable that was not set. Both variables have been removed
    // by now, so in that case there is nothing to put back.
    if (!savedId.isNull())
        qputenv("DESKTOP_STARTUP_ID", savedId);
    if (!savedToken.isNull())
        qputenv("XDG_ACTIVATION_TOKEN", savedToken);
}

} // namespace
