#pragma once

#include <string>

// Replaces the contents of the file at `path` with `bytes` the way careful editors save:
// - a symbolic link (or a chain of them) is followed, so the link stays and its target gets the
//   new contents; a link to nothing yet creates its target;
// - the new contents go to a temporary file beside the target, created exclusively and readable
//   by its owner only, with a short name of its own that fits wherever the target's name fits;
//   it takes the existing file's permissions and owner, is synced to disk, renamed over the
//   target, and the folder is synced after the rename: a crash leaves the old file or the new
//   one, never a mixture or an empty file;
// - where that would break what the user set up, the file is rewritten in place instead: when
//   the folder takes no new file but the file itself is writable, when the file has more than
//   one name (hard links), or when the existing owner could not be kept. A failed rewrite puts
//   the old contents back;
// - a file the user may not write (mode 0444) is refused as a plain write would refuse it
//   (EACCES), even where the folder would allow the rename;
// - temporary files that an earlier save left behind when it was killed (unlocked, older than a
//   minute) are removed first; a save running beside this one keeps its own.
// Returns false when the file could not be written; the target then holds its old contents.
// POSIX systems get all of the above; elsewhere the save is a temporary file and a rename.
bool ReplaceFileContents(const std::string& path, const std::string& bytes);

// The name prefix of the temporary files of a save, followed by six characters.
inline constexpr char kSaveTemporaryPrefix[] = ".tavoro-save-";
