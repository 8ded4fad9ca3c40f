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
    // User-interface language code; 1 is U.S. English.
    int m_nLanguage = 1;
};
