#pragma once

#include <string>

// The play-list file the jukebox remembers between runs, or none. None is written "*", as the
// settings have always stored it, and any name that begins with "*" stands for none too; the
// text is kept byte for byte, so what is read from the settings writes back the same.
struct CRememberedPlayList
{
    static constexpr char kNone[] = "*";

    // The file's path in the file system's bytes, or a text that begins with "*" for none.
    std::string szFile = kNone;

    bool IsSet() const { return szFile.empty() || szFile[0] != kNone[0]; }
};
