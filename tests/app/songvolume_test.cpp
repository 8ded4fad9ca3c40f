#include "app/settingsstore.h"
#include "app/songvolume.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

const QString kCompany = QStringLiteral("Quorvel");
const QString kApp = QStringLiteral("tavoro-volume-test");

// A settings file edited by hand, or damaged, never gives the songs a volume outside 0..1 or
// silence by accident: what is no number plays at full volume, as a jukebox without the key.
TEST(SongVolume, WhatTheFileHoldsIsReadAsAVolumeWithinRange)
{
    const struct
    {
        const char* szStored; // null: no key
        double dVolume;
    } cases[] = {
        {nullptr, 1.0}, {"0.3", 0.3}, {"0", 0.0},   {"-3", 0.0},  {"7", 1.0},
        {"loud", 1.0},  {"", 1.0},    {"nan", 1.0}, {"inf", 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szStored ? c.szStored : "no key");
        const QString file = CSettingsStore(kCompany, kApp).FileName();
        QFile::remove(file);
        if (c.szStored) {
            QSettings raw(QSettings::NativeFormat, QSettings::UserScope, kCompany, kApp);
            raw.setValue("Player/Volume", QString::fromLatin1(c.szStored));
        }
        EXPECT_DOUBLE_EQ(ReadSongVolume(CSettingsStore(kCompany, kApp)), c.dVolume);
        QFile::remove(file);
    }
}

// A written volume is clamped, reads back as the same number, and is short text a person can
// read and edit.
TEST(SongVolume, AWrittenVolumeReadsBackAsWritten)
{
    const struct
    {
        double dWritten;
        const char* szText;
        double dRead;
    } cases[] = {{0.3, "0.3", 0.3}, {0.25, "0.25", 0.25}, {-1.0, "0", 0.0}, {2.0, "1", 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szText);
        {
            CSettingsStore store(kCompany, kApp);
            ASSERT_TRUE(WriteSongVolume(store, c.dWritten));
        }
        const CSettingsStore store(kCompany, kApp);
        EXPECT_DOUBLE_EQ(ReadSongVolume(store), c.dRead);
        const QSettings raw(QSettings::NativeFormat, QSettings::UserScope, kCompany, kApp);
        EXPECT_EQ(raw.value("Player/Volume").toString(), QString::fromLatin1(c.szText));
        QFile::remove(store.FileName());
    }
}

} // namespace
