#pragma once

#include "ui/editor/filechooser.h"

// The name the Save dialog proposes while no play-list file is remembered, and the name the Load
// dialog always proposes.
inline const char* const kDefaultPlayListName = "Play List.tvl";

// What the editor's three file dialogs ask for.
// Load: one play-list file that exists, in the start folder.
CFileRequest LoadPlayListRequest(const QString& startDir);
// Save: a play-list file to write, proposed by its name in the start folder, or by its path
// (the remembered play list) in its own folder.
CFileRequest SavePlayListRequest(const QString& proposedName, const QString& startDir);
// Add: songs, several at once, in the start folder.
CFileRequest AddSongsRequest(const QString& startDir);
