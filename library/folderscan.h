#pragma once

#include <chrono>
#include <string>

#include "library/songlist.h"

// A start folder may lie on a mount that does not answer; its scan is waited for no longer than
// this. A folder of songs is listed in milliseconds, a whole music library on a local disk in
// well under a second, and over a slow network in a few seconds.
inline constexpr std::chrono::milliseconds kFolderScanBound{10000};

// Appends every regular file of the folder (or link to one) whose name ends in ".mp3" in any
// letter case, in name order as file managers show it (CompareNaturally), with absolute paths.
// Folders, FIFOs, sockets, devices and broken links are skipped. A folder that cannot be read
// adds nothing.
void ScanFolderForSongs(const std::string& folder, CSongList& list);

// The music library under a folder: every song file (as above) of the folder and of its
// subfolders at any depth, in natural order of the path below the folder, compared folder by
// folder (an album plays in track order and albums follow each other). Links to folders are not
// followed (a link may loop or lead anywhere) and hidden folders are skipped; a subfolder that
// cannot be read adds nothing.
void ScanMusicLibrary(const std::string& folder, CSongList& list);
