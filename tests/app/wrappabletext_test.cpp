#include "app/wrappabletext.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Shows a failed comparison as text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << text.toStdString();
}

namespace {

const QChar kBreak(0x200B);

// The pieces with a zero-width space between each two.
QString Broken(const QString& piece, int n)
{
    QStringList pieces;
    for (int i = 0; i < n; ++i)
        pieces << piece;
    return pieces.join(kBreak);
}

struct CWrapCase
{
    const char* name;
    QString text;
    QString expected;
};

void PrintTo(const CWrapCase& c, std::ostream* out)
{
    *out << c.name;
}

class WrappableTextTest : public ::testing::TestWithParam<CWrapCase>
{
};

TEST_P(WrappableTextTest, BreaksOnlyLongWordsBetweenWholeCharacters)
{
    const CWrapCase& c = GetParam();
    const QString wrappable = WrappableText(c.text);
    EXPECT_EQ(wrappable, c.expected);
    EXPECT_EQ(QString(wrappable).remove(kBreak), c.text) << "nothing but the breaks is added";
}

const QString kLongest = QStringLiteral("a").repeated(kLongestWholeWord);
const QString kLonger = QStringLiteral("a").repeated(kLongestWholeWord + 1);
const QString kLongerBroken = Broken(QStringLiteral("a"), kLongestWholeWord + 1);

INSTANTIATE_TEST_SUITE_P(
    Table, WrappableTextTest,
    ::testing::Values(
        CWrapCase{"EmptyText", QString(), QString()},
        CWrapCase{"ProseStaysAsItIs",
                  QStringLiteral("The play list could not be saved.\nThe file was not changed."),
                  QStringLiteral("The play list could not be saved.\nThe file was not changed.")},
        CWrapCase{"AWordOfTheLongestLengthStaysWhole", kLongest, kLongest},
        CWrapCase{"ALongerWordBreaksEverywhere", kLonger, kLongerBroken},
        // After a slash the line may break already: only the long part between two is broken
        // (up to the slash that ends it, which stays on the line).
        CWrapCase{"OnlyTheLongPartOfAPathBreaks",
                  QStringLiteral("\"/music/") + kLonger + QStringLiteral("/x.tvl\"."),
                  QStringLiteral("\"/music/") + kLongerBroken + kBreak +
                      QStringLiteral("/x.tvl\".")},
        CWrapCase{"EachLineOfAMessageIsItsOwn",
                  QStringLiteral("Saved without:\n") + kLonger + QStringLiteral("\nshort"),
                  QStringLiteral("Saved without:\n") + kLongerBroken + kBreak +
                      QStringLiteral("\nshort")},
        // An accent written as a combining mark stays on its letter.
        CWrapCase{"CombiningMarksStayOnTheirLetter",
                  QStringLiteral("e\u0301").repeated(kLongestWholeWord + 1),
                  Broken(QStringLiteral("e\u0301"), kLongestWholeWord + 1)},
        CWrapCase{"ACombiningMarkDoesNotCountAsACharacter",
                  QStringLiteral("e\u0301").repeated(kLongestWholeWord),
                  QStringLiteral("e\u0301").repeated(kLongestWholeWord)},
        // A character beyond the basic plane is two UTF-16 units and one character.
        CWrapCase{"ACharacterOfTwoUnitsStaysWhole",
                  QString::fromUcs4(U"\U0001F3B5").repeated(kLongestWholeWord + 1),
                  Broken(QString::fromUcs4(U"\U0001F3B5"), kLongestWholeWord + 1)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
