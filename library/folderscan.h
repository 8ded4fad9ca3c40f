#pragma once

#include <string>

#include "library/songlist.h"

// Appends every regular file of the folder (or link to one) whose name ends in ".mp3" in any
// letter case, in name order as file managers show it (CompareNaturally), with absolute paths.
// Folders, FIFOs, sockets, devices and broken links are skipped. A folder that cannot be read
// adds nothing.
void ScanFolderForSongs(const std::string& folder, CSongList& list);
