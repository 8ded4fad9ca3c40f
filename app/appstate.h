#pragma once

#include "app/rememberedplaylist.h"

#include <string>

// The values the application object shares with its windows.
struct CAppState
{
    // The play-list file the editor's Load names and the window remembers when it closes.
    CRememberedPlayList m_playList;
    // The working folder at the moment the program started.
    std::string m_szStartDir;
    // Started as the menu entry starts it (--music-folder): the start scan takes the songs of
    // the start folder's subfolders too, as a music library is laid out.
    bool m_bScanMusicLibrary = false;
    // User-interface language code; 1 is U.S. English.
    int m_nLanguage = 1;
};
