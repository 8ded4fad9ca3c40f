#pragma once

#include "support/filedescriptor.h"

#include <cstddef>
#include <string>

// The songs' embedded pictures as files the desktop can show: each picture is written once into
// the picture folder, named by its content (so a whole album's songs share one file), and the
// folder is kept small by dropping the pictures used least recently. Used by the player program.

struct CPictureCacheLimits
{
    // A larger picture is not written: the song then has none of its own.
    std::size_t nMaxPictureBytes = std::size_t(16) << 20;
    std::size_t nMaxFolderBytes = std::size_t(64) << 20;
    std::size_t nMaxPictures = 256;
};

// The file name extension of a picture of the given media type ("image/jpeg" gives "jpg");
// empty for a type that is not a picture the desktop shows.
std::string PictureExtension(const std::string& mediaType);

// Opens one of the jukebox's own folders inside parentFd, made first when missing (for this
// user only); not open when it is not a real folder owned by this user that neither group nor
// others may write (a link is not followed: opening it fails).
CFileDescriptor OpenOwnFolder(int parentFd, const char* name);
// The same for the folder at that absolute path; the folder that holds it is made when missing
// and taken as the user has it.
CFileDescriptor OpenOwnFolderAt(const std::string& folder);
// Writes a file of that name in the folder beside its place and renames it into place, so a
// reader never sees half of it. The temporary name starts as the file's does (a picture's
// temporary left by a write that was cut off is dropped like a picture).
bool WriteFileInFolder(int folderFd, const std::string& name, const unsigned char* data,
                       std::size_t size);

// Opens the picture folder for use. The folder and the folder that holds it are the jukebox's
// own: each is made when missing (for this user only), opened without following a link, the
// folder inside its holder, and used only when it is a real folder owned by this user that
// neither group nor others may write (IsOwnPrivateFolder). What lies above them is taken as the
// user has it (the cache folder may well be a link to another disk). Everything the cache does
// then goes through the open folder, so what was checked is what is written: a folder swapped
// for a link after the check is not followed. Not open when the folder may not be used.
CFileDescriptor OpenPictureFolder(const std::string& folder);

// Puts the picture (its bytes, and the extension of its kind) into folder, opened as
// OpenPictureFolder does, unless the same picture is there already (the same name, size and
// bytes), in which case it counts as just used. Returns the picture's path, or empty when it is
// too large, cannot be written, or the folder may not be used. A picture newly written then makes
// room: the least recently used pictures are dropped until the folder is within its limits;
// never the one just stored, and no file that is not one of the pictures.
std::string StoreSongPicture(const std::string& folder, const unsigned char* data, std::size_t size,
                             const std::string& extension, const CPictureCacheLimits& limits = {});
