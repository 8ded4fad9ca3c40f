#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "library/songlist.h"

// The ".tvl" format: one path per line in play order, each line ended by CR LF.
// Reading accepts CR LF and a lone LF, stops at a Ctrl-Z byte, and keeps a last line that has
// no newline. Bytes are kept as they are.
// A path holding a line break or a Ctrl-Z cannot be stored: it would read back as other songs
// or end the list early. Such songs are left out and, when asked, their paths are listed in
// `unstorable`; the bytes then read back as exactly the other songs.
std::string EncodePlayList(const CSongList& list, std::vector<std::string>* unstorable = nullptr);
std::vector<std::string> DecodePlayList(const std::string& bytes);

// The largest play-list file read: far beyond any real list, small enough to be held in memory.
inline constexpr std::uintmax_t kMaxPlayListBytes = 256u * 1024 * 1024;

// Reads the file and appends its songs (titles derived from the paths). Returns false, and
// leaves the list untouched, when the file cannot be read: it is missing, is not a regular file
// (or a link to one), or is larger than kMaxPlayListBytes.
bool ReadPlayListFile(const std::string& path, CSongList& list);
// Reads the file first; only when it could be read is the list cleared and refilled from it.
bool ReplaceSongListFromFile(const std::string& path, CSongList& list);
// A play-list file may lie on a mount that does not answer: the jukebox waits for its reading or
// writing no longer than this (a file of a few kilobytes is read or written in milliseconds, or
// a second or two from a sleeping disk or a slow network).
inline constexpr std::chrono::milliseconds kPlayListFileBound{5000};
// ReplaceSongListFromFile, waiting for the file no longer than bound: a file not read by then
// counts as one that cannot be read (the list is untouched).
bool ReplaceSongListFromFileWithin(const std::string& path, CSongList& list,
                                   std::chrono::milliseconds bound = kPlayListFileBound);

// Writes the list with ReplaceFileContents: links, permissions and owner are kept and a crash
// leaves the old list or the new one. Songs the format cannot hold are left out and listed in
// `unstorable`. Returns false when the file could not be written; it then holds its old list.
bool WritePlayListFile(const std::string& path, const CSongList& list,
                       std::vector<std::string>* unstorable = nullptr);
// WritePlayListFile, waiting for the file no longer than bound.
enum class EPlayListWrite
{
    kWritten,
    kFailed,   // the file holds its old list
    kNoAnswer, // its folder did not answer within the bound: the write may still happen
};
EPlayListWrite WritePlayListFileWithin(const std::string& path, const CSongList& list,
                                       std::vector<std::string>* unstorable = nullptr,
                                       std::chrono::milliseconds bound = kPlayListFileBound);
