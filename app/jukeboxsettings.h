#pragma once

#include "app/rememberedplaylist.h"

class CSettingsStore;

// The jukebox window's saved values: their keys, defaults and the order they are written in.
// "Save" holds the dancer, the two countdowns and the remembered play list; "Window" holds the
// placement. Kept apart from the window so that it can be tested without one.
struct CJukeboxSettings
{
    bool bMale = false;
    int nXPos = 100;
    int nYPos = 100;
    int nLastCleanTime = 0;
    int nLastPlayTime = 0;
    bool bAlwaysOnTop = false;
    CRememberedPlayList playList;

    // Missing or unreadable values give the defaults above.
    static CJukeboxSettings Read(const CSettingsStore& store);
    // A position beyond the screen's width or height moves to 0 on that axis only; negative or
    // partly hidden positions stay as they are.
    void KeepOnScreen(int nScreenWidth, int nScreenHeight);
    // Writes every value, the play-list file only when one is remembered. Failed writes are
    // ignored: the next start reads the defaults.
    void Write(CSettingsStore& store) const;
};
