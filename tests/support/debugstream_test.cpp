/*
 * Checks that a debug stream hands over its text once, followed by a line feed, and whole even
 * after being read. The last test runs a separate probe program through the shell, since text
 * delivered at exit can only be seen once a process has ended.
 */
#include "support/debugstream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

TEST(DebugStreamTest, FlushWritesThePendingTextOnceWithALineFeed)
{
    CDebugStream stream;
    stream << "volume " << 7;
    std::ostringstream output;

    EXPECT_TRUE(stream.FlushTo(output));
    // The first call took the pending text, so this one writes nothing, not even a line feed.
    EXPECT_FALSE(stream.FlushTo(output));

    EXPECT_EQ(output.str(), "volume 7\n");
}

TEST(DebugStreamTest, FlushOfAnUntouchedStreamWritesNothing)
{
    CDebugStream stream;
    std::ostringstream output;
    EXPECT_FALSE(stream.FlushTo(output));
    EXPECT_EQ(output.str(), "");
}

TEST(DebugStreamTest, TextThatWasReadBackIsStillDelivered)
{
    CDebugStream stream;
    stream << "abc";
    std::string word;
    stream >> word;
    ASSERT_EQ(word, "abc");
    std::ostringstream output;
    stream.FlushTo(output);
    EXPECT_EQ(output.str(), "abc\n");
}

// Runs the probe program with the given arguments and returns what it wrote to standard error.
std::string ProbeStandardError(bool bDebugSet, const std::string& arguments)
{
    char errName[] = "/tmp/tavoro-probe-XXXXXX";
    const int fd = mkstemp(errName);
    EXPECT_NE(fd, -1);
    // env -u removes the variable even if the test run itself has it set.
    std::string command = bDebugSet ? "TAVORO_DEBUG=1 " : "env -u TAVORO_DEBUG ";
    // The arguments stay unquoted, so the shell splits "first second" into two, which the probe
    // writes as "firstsecond".
    command += std::string("'") + TAVORO_EXIT_PROBE + "' " + arguments + " 2>'" + errName + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(errName, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(errName);
    return text;
}

TEST(DebugStreamTest, AtExitWrittenTextReachesStandardErrorOnceOnlyWhenAskedFor)
{
    struct Case
    {
        const char* what;
        bool bDebugSet;
        const char* arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"text written, TAVORO_DEBUG set", true, "first second", "firstsecond\n"},
        {"nothing written, TAVORO_DEBUG set", true, "", ""},
        {"text written, TAVORO_DEBUG not set", false, "first", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProbeStandardError(c.bDebugSet, c.arguments), c.expected) << c.what;
}

} // namespace
