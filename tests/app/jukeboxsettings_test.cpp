/*
 * Checks how the jukebox's settings go to and from their file, and how a saved window position is
 * fitted to a screen. The fixture removes the file around each test; the tests then save through
 * CJukeboxSettings or put single values into the store, and look at the result through Read or in
 * the file itself. The placement test needs no file and stands outside the fixture.
 */
#include "app/jukeboxsettings.h"

#include "app/settingsstore.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// SetUp and TearDown delete the settings file that the store opens under this name, so it must not
// be one whose settings are to be kept.
const char* const kProfileApp = "tavoro-jukeboxsettings-test";

// Each test starts from no settings file and reads back the one it wrote.
class JukeboxSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { QFile::remove(m_store.FileName()); }
    void TearDown() override { QFile::remove(m_store.FileName()); }

    // Opens the file afresh instead of asking the store, so a wrong key cannot hide behind a Read
    // that makes the same mistake. A missing key gives an invalid QVariant.
    QVariant Written(const char* key) const
    {
        return QSettings(m_store.FileName(), QSettings::IniFormat).value(key);
    }

    CSettingsStore m_store{QStringLiteral("Quorvel"), QString::fromLatin1(kProfileApp)};
};

TEST_F(JukeboxSettingsTest, NothingSavedGivesTheDefaults)
{
    const CJukeboxSettings values = CJukeboxSettings::Read(m_store);
    EXPECT_FALSE(values.bMale);
    EXPECT_EQ(values.nXPos, 100);
    EXPECT_EQ(values.nYPos, 100);
    EXPECT_EQ(values.nLastCleanTime, 0);
    EXPECT_EQ(values.nLastPlayTime, 0);
    EXPECT_FALSE(values.bAlwaysOnTop);
    EXPECT_EQ(values.playList.szFile, "*");
}

TEST_F(JukeboxSettingsTest, WrittenValuesLandUnderTheirKeysAndReadBack)
{
    // Each value differs from its default, so a field that Write or Read leaves out shows up. The
    // negative numbers check that the sign is kept.
    CJukeboxSettings values;
    values.bMale = true;
    values.nXPos = -40;
    values.nYPos = 3000;
    values.nLastCleanTime = 17;
    values.nLastPlayTime = -5;
    values.bAlwaysOnTop = true;
    values.playList.szFile = "/lists/Rock \xc3\xa9.tvl";
    values.Write(m_store);

    EXPECT_EQ(Written("Save/IsMale").toInt(), 1);
    EXPECT_EQ(Written("Window/XPos").toInt(), -40);
    EXPECT_EQ(Written("Window/YPos").toInt(), 3000);
    EXPECT_EQ(Written("Save/LastCleanTime").toInt(), 17);
    EXPECT_EQ(Written("Save/LastPlayTime").toInt(), -5);
    EXPECT_EQ(Written("Window/AlwaysOnTop").toInt(), 1);
    EXPECT_EQ(Written("Save/PlayListFileName").toString(), QString::fromUtf8("/lists/Rock é.tvl"));

    const CJukeboxSettings read = CJukeboxSettings::Read(m_store);
    EXPECT_TRUE(read.bMale);
    EXPECT_EQ(read.nXPos, -40);
    EXPECT_EQ(read.nYPos, 3000);
    EXPECT_EQ(read.nLastCleanTime, 17);
    EXPECT_EQ(read.nLastPlayTime, -5);
    EXPECT_TRUE(read.bAlwaysOnTop);
    EXPECT_EQ(read.playList.szFile, values.playList.szFile);
}

TEST_F(JukeboxSettingsTest, AStarredPlayListIsNeverWrittenSoTheRememberedOneStays)
{
    m_store.WriteProfileString("Save", "PlayListFileName", "/lists/kept.tvl");
    CJukeboxSettings values;
    values.playList.szFile = "*";
    values.Write(m_store);
    EXPECT_EQ(CJukeboxSettings::Read(m_store).playList.szFile, "/lists/kept.tvl");

    // With no earlier entry, Read would give "*" both for a missing key and for a stored star, so
    // only the raw file can tell that nothing was written.
    QFile::remove(m_store.FileName());
    values.Write(m_store);
    EXPECT_FALSE(Written("Save/PlayListFileName").isValid());
}

TEST_F(JukeboxSettingsTest, OnlyAnIsMaleOfExactlyOneChoosesTheMaleDancer)
{
    // The values 2 and -1 would pass a plain non-zero test, which is how AlwaysOnTop is read
    // below; here they must give false.
    for (const int nStored : {1, 2, -1, 0}) {
        m_store.WriteProfileInt("Save", "IsMale", nStored);
        EXPECT_EQ(CJukeboxSettings::Read(m_store).bMale, nStored == 1) << nStored;
    }
    // Any non-zero value keeps the window on top.
    m_store.WriteProfileInt("Window", "AlwaysOnTop", 7);
    EXPECT_TRUE(CJukeboxSettings::Read(m_store).bAlwaysOnTop);
}

TEST(JukeboxSettingsPlacement, APositionBeyondTheScreenMovesToZeroOnThatAxisOnly)
{
    // The limits themselves still count as on the screen: 1280 stays and 1281 becomes 0, not 1280.
    // The other axis keeps its value, and negative positions are left alone.
    const struct
    {
        const char* szCase;
        int x, y;
        int expectX, expectY;
    } cases[] = {
        {"inside", 300, 200, 300, 200},          {"right on the edges", 1280, 1024, 1280, 1024},
        {"beyond the width", 1281, 200, 0, 200}, {"beyond the height", 300, 1025, 300, 0},
        {"beyond both", 5000, 5000, 0, 0},       {"negative stays", -300, -20, -300, -20},
    };
    for (const auto& c : cases) {
        CJukeboxSettings values;
        values.nXPos = c.x;
        values.nYPos = c.y;
        values.KeepOnScreen(1280, 1024);
        EXPECT_EQ(values.nXPos, c.expectX) << c.szCase;
        EXPECT_EQ(values.nYPos, c.expectY) << c.szCase;
    }
}

} // namespace
