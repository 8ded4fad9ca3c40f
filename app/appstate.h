#pragma once

#include <string>

// The values the application object shares with its windows.
struct CAppState
{
    // Remembered play-list file; a first character "*" means that none is remembered.
    std::string m_szPlayListFile;
    // The working folder at the moment the program started.
    std::string m_szStartDir;
    // User-interface language code; 1 is U.S. English.
    int m_nLanguage = 1;

    bool HasPlayListFile() const { return m_szPlayListFile.empty() || m_szPlayListFile[0] != '*'; }
};
