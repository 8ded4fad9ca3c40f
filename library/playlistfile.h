#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/songlist.h"

// The ".tvl" format: one path per line in play order, each line ended by CR LF.
// Reading accepts CR LF and a lone LF, stops at a Ctrl-Z byte, and keeps a last line that has
// no newline. Bytes are kept as they are.
std::string EncodePlayList(const CSongList& list);
std::vector<std::string> DecodePlayList(const std::string& bytes);

// Reads the file and appends its songs (titles derived from the paths). Returns false, and
// leaves the list untouched, when the file cannot be read.
bool ReadPlayListFile(const std::string& path, CSongList& list);
// Reads the file first; only when it could be read is the list cleared and refilled from it.
bool ReplaceSongListFromFile(const std::string& path, CSongList& list);
// Writes the list atomically (a temporary file beside the target, then a rename).
// Returns false when the file could not be written; an existing file is then left whole.
bool WritePlayListFile(const std::string& path, const CSongList& list);
