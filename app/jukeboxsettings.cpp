/*
 * Carries the jukebox window's values between the settings store and a plain struct. Read fills a
 * fresh struct, KeepOnScreen corrects its position against the screen size the caller passes, and
 * Write puts the values back under the same keys. Changing a key here cuts off values already
 * saved under it.
 */
#include "app/jukeboxsettings.h"

#include "app/settingsstore.h"

namespace {
const QString kSave = QStringLiteral("Save");
const QString kWindow = QStringLiteral("Window");
const QString kIsMale = QStringLiteral("IsMale");
const QString kXPos = QStringLiteral("XPos");
const QString kYPos = QStringLiteral("YPos");
const QString kLastCleanTime = QStringLiteral("LastCleanTime");
const QString kLastPlayTime = QStringLiteral("LastPlayTime");
const QString kPlayListFileName = QStringLiteral("PlayListFileName");
const QString kAlwaysOnTop = QStringLiteral("AlwaysOnTop");
} // namespace

CJukeboxSettings CJukeboxSettings::Read(const CSettingsStore& store)
{
    CJukeboxSettings values;
    // Just a stored 1 gives true, so 2 or -1 reads as false; bAlwaysOnTop below takes any nonzero
    // number as true.
    values.bMale = store.GetProfileInt(kSave, kIsMale, 0) == 1;
    values.nXPos = store.GetProfileInt(kWindow, kXPos, 100);
    values.nYPos = store.GetProfileInt(kWindow, kYPos, 100);
    values.nLastCleanTime = store.GetProfileInt(kSave, kLastCleanTime, 0);
    values.nLastPlayTime = store.GetProfileInt(kSave, kLastPlayTime, 0);
    values.playList.szFile =
        store.GetProfilePath(kSave, kPlayListFileName, CRememberedPlayList::kNone);
    values.bAlwaysOnTop = store.GetProfileInt(kWindow, kAlwaysOnTop, 0) != 0;
    return values;
}

void CJukeboxSettings::KeepOnScreen(int nScreenWidth, int nScreenHeight)
{
    // On an 800 x 600 screen, position (900, 100) becomes (0, 100).
    if (nXPos > nScreenWidth)
        nXPos = 0;
    if (nYPos > nScreenHeight)
        nYPos = 0;
}

void CJukeboxSettings::Write(CSettingsStore& store) const
{
    // Skipping the write does not erase the entry: a file name stored earlier stays in the store.
    if (playList.IsSet())
        store.WriteProfilePath(kSave, kPlayListFileName, playList.szFile);
    store.WriteProfileInt(kSave, kIsMale, bMale ? 1 : 0);
    store.WriteProfileInt(kSave, kLastCleanTime, nLastCleanTime);
    store.WriteProfileInt(kSave, kLastPlayTime, nLastPlayTime);
    store.WriteProfileInt(kWindow, kXPos, nXPos);
    store.WriteProfileInt(kWindow, kYPos, nYPos);
    store.WriteProfileInt(kWindow, kAlwaysOnTop, bAlwaysOnTop ? 1 : 0);
}
