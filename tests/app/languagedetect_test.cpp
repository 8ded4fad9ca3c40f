/*
 * Checks which language code the program starts with. The game's settings file in a system
 * configuration folder decides when there is one; otherwise the number saved in the profile is
 * used, and otherwise 1. The fixture points the system folders at two temporary ones and deletes
 * the saved profile. The tests then write files or a saved number and read the outcome through
 * Detect. The environment variable and the profile file outlive a single test, so both are reset
 * around each one.
 */
#include "app/languagedetect.h"

#include "app/appstate.h"
#include "app/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Differs from the game's own name, so the profile these tests write is never the file they plant
// as the game's.
const char* const kProfileApp = "tavoro-language-test";

// Each test gets empty system configuration folders of its own and no saved choice.
class LanguageDetectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before the assertion below, because googletest runs TearDown even after a fatal
        // failure in SetUp and would otherwise put back an empty value.
        m_savedConfigDirs = qgetenv("XDG_CONFIG_DIRS");
        ASSERT_TRUE(m_systemA.isValid() && m_systemB.isValid());
        // The list is separated by colons and searched from the left, so m_systemA comes before
        // m_systemB.
        qputenv("XDG_CONFIG_DIRS", (m_systemA.path() + ':' + m_systemB.path()).toLocal8Bit());
        QFile::remove(CSettingsStore("Quorvel", kProfileApp).FileName());
    }

    void TearDown() override
    {
        QFile::remove(CSettingsStore("Quorvel", kProfileApp).FileName());
        qputenv("XDG_CONFIG_DIRS", m_savedConfigDirs);
    }

    // Opening with WriteOnly empties an existing file, so a loop can call this again for each row.
    // A failed ASSERT leaves only this helper, not the test that called it.
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void WriteGameFile(const QByteArray& bytes, const QTemporaryDir& folder)
    {
        WriteFile(folder.path() + "/Quorvel/The Tavoro.conf", bytes);
    }

    // Without a value nothing is written, which leaves an earlier saved number in place.
    static void SaveProfile(std::optional<int> language)
    {
        if (language) {
            CSettingsStore store("Quorvel", kProfileApp);
            ASSERT_TRUE(store.WriteProfileInt("Save", "Language", *language));
        }
    }

    static int Detect()
    {
        CSettingsStore store("Quorvel", kProfileApp);
        CAppState state;
        // A number no test expects, so a ReadGameLanguage that leaves the field untouched is
        // noticed.
        state.m_nLanguage = -777;
        ReadGameLanguage(store, state);
        return state.m_nLanguage;
    }

    QByteArray m_savedConfigDirs;
    QTemporaryDir m_systemA;
    QTemporaryDir m_systemB;
};

TEST_F(LanguageDetectTest, TheInstalledGamesValueDecidesAndTheProfileIsIgnored)
{
    struct Case
    {
        const char* what;
        QByteArray file;
        int expected;
    };
    // A file that exists but gives no usable text yields 1, not the saved number. Text must match
    // exactly: "german" and " German" both fail. An unquoted comma makes the settings reader
    // return a list, so "German, French" fails as well.
    const Case cases[] = {
        {"German", "[General]\nTAVORO_LANGUAGE=German\n", 4},
        {"German before any section", "TAVORO_LANGUAGE=German\n", 4},
        {"quoted text", "TAVORO_LANGUAGE=\"Japanese\"\n", 15},
        {"Traditional Chinese", "TAVORO_LANGUAGE=TraditionalChinese\n", 18},
        {"german in lower case", "TAVORO_LANGUAGE=german\n", 1},
        {"leading space kept by quotes", "TAVORO_LANGUAGE=\" German\"\n", 1},
        {"value absent", "[General]\nOTHER=German\n", 1},
        {"value in another section", "[Game]\nTAVORO_LANGUAGE=German\n", 1},
        {"empty value", "TAVORO_LANGUAGE=\n", 1},
        {"unknown text", "TAVORO_LANGUAGE=Klingon\n", 1},
        {"a list, not text", "TAVORO_LANGUAGE=German, French\n", 1},
        {"bytes, not text", "TAVORO_LANGUAGE=@ByteArray(German)\n", 1},
        {"300-byte value", "TAVORO_LANGUAGE=" + QByteArray(300, 'G') + "\n", 1},
        {"empty file", "", 1},
        {"binary junk", QByteArray::fromHex("00ff13fe8000c3280a0d5b5d3d00ffee"), 1},
    };
    for (const Case& c : cases) {
        WriteGameFile(c.file, m_systemA);
        // No row expects 16, so any fall back to the profile shows up.
        SaveProfile(16);
        EXPECT_EQ(Detect(), c.expected) << c.what;
    }
}

TEST_F(LanguageDetectTest, EveryGameTextNamesItsCode)
{
    struct Case
    {
        const char* text;
        int code;
    };
    // 1 is both the code of USEnglish and the answer for unmatched text. The codes have gaps: no
    // row gives 8 or 10 to 13.
    const Case cases[] = {
        {"USEnglish", 1},
        {"UKEnglish", 2},
        {"French", 3},
        {"German", 4},
        {"Italian", 5},
        {"Spanish", 6},
        {"Dutch", 7},
        {"Swedish", 9},
        {"Portuguese", 14},
        {"Japanese", 15},
        {"Polish", 16},
        {"SimplifiedChinese", 17},
        {"TraditionalChinese", 18},
        {"Thai", 19},
        {"Korean", 20},
        {"GERMAN", 1},
        {"German ", 1},
        {"", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageCodeFromGameText(QString::fromLatin1(c.text)), c.code) << c.text;
}

TEST_F(LanguageDetectTest, WithoutTheGameTheSavedChoiceIsUsed)
{
    struct Case
    {
        const char* what;
        std::optional<int> saved;
        int expected;
    };
    // Only -1 counts as no choice; other numbers, even negative ones, come back unchanged.
    const Case cases[] = {
        {"no saved choice", std::nullopt, 1},
        {"saved -1", -1, 1},
        {"saved 0", 0, 0},
        {"saved 16", 16, 16},
        {"saved 42, no range check", 42, 42},
        {"saved -5", -5, -5},
    };
    for (const Case& c : cases) {
        // Keeps a row from seeing the number of the row before, since a row without a value
        // overwrites nothing.
        QFile::remove(CSettingsStore("Quorvel", kProfileApp).FileName());
        SaveProfile(c.saved);
        EXPECT_EQ(Detect(), c.expected) << c.what;
    }
}

TEST_F(LanguageDetectTest, OnlyTheGamesOwnSystemFileCountsAsTheGame)
{
    // The same name in the user's configuration folder, and a company-wide file beside the
    // game's, must not stand in for the game's settings.
    WriteFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorvel/The Tavoro.conf",
              "TAVORO_LANGUAGE=German\n");
    WriteFile(m_systemA.path() + "/Quorvel.conf", "TAVORO_LANGUAGE=German\n");
    // 9 differs from German's 4, so the result tells which source was read.
    SaveProfile(9);

    EXPECT_EQ(GameSettingsFilePath(), QString());
    EXPECT_EQ(Detect(), 9);

    // This file lies outside the temporary folders, so TearDown would leave it behind for later
    // tests.
    QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorvel/The Tavoro.conf");
}

TEST_F(LanguageDetectTest, EverySystemFolderIsSearchedFirstOneFirst)
{
    SaveProfile(9);
    // The second folder is filled first, while the first is still empty; once both hold a file,
    // only the search order can turn 3 into 7.
    WriteGameFile("TAVORO_LANGUAGE=French\n", m_systemB);
    EXPECT_EQ(Detect(), 3) << "the game's file in the second folder";

    WriteGameFile("TAVORO_LANGUAGE=Dutch\n", m_systemA);
    EXPECT_EQ(Detect(), 7) << "the first folder wins";
}

TEST_F(LanguageDetectTest, SetLanguageStoresTheCodeForTheNextStart)
{
    CSettingsStore store("Quorvel", kProfileApp);
    CAppState state;
    EXPECT_TRUE(SetLanguage(store, state, 16));
    EXPECT_EQ(state.m_nLanguage, 16);

    // A second store reads the number back, so it must have reached the file and not just the
    // first object. The default of -1 keeps a missing value from passing.
    EXPECT_EQ(CSettingsStore("Quorvel", kProfileApp).GetProfileInt("Save", "Language", -1), 16);
    EXPECT_EQ(Detect(), 16);
}

} // namespace
