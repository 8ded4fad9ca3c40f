// How a name is shown on one line of a list.
#include "app/pathtext.h"

#include <gtest/gtest.h>

namespace {

TEST(OneLineText, EachLineBreakShowsAsAReturnSymbol)
{
    // CR LF must be taken as a pair: replacing character by character would show two symbols,
    // while two line feeds do give two. In the last row the backslash and the n are two ordinary
    // characters, not a break, and the tab is kept.
    const struct
    {
        const char* szWhat;
        QString text;
        QString shown;
    } cases[] = {
        {"a plain name", QStringLiteral("Alpha.mp3"), QStringLiteral("Alpha.mp3")},
        {"a line feed", QStringLiteral("Line\nBreak.mp3"), QStringLiteral("Line\u21B5Break.mp3")},
        {"a carriage return", QStringLiteral("Line\rBreak.mp3"),
         QStringLiteral("Line\u21B5Break.mp3")},
        {"CR LF is one break", QStringLiteral("Line\r\nBreak.mp3"),
         QStringLiteral("Line\u21B5Break.mp3")},
        {"two breaks", QStringLiteral("a\n\nb\r"), QStringLiteral("a\u21B5\u21B5b\u21B5")},
        {"other characters stay", QStringLiteral("tab\there ^Z \\n"),
         QStringLiteral("tab\there ^Z \\n")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OneLineText(c.text), c.shown) << c.szWhat;
}

} // namespace
