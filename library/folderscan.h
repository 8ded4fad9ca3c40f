#pragma once

#include <string>

#include "library/songlist.h"

// Appends every entry of the folder whose name ends in ".mp3" in any letter case (folders
// included), in name order as file managers show it (CompareNaturally), with absolute paths.
// A folder that cannot be read adds nothing.
void ScanFolderForSongs(const std::string& folder, CSongList& list);
