#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct stat;

// What a song file says of itself, as the player read it from the file's tags, and its picture:
// the message text of the player's kTags report. The player is the only process that opens song
// files, so it reads the tags and finds the picture; the jukebox only shows what it was told.

// The longest tag text kept, in bytes: longer texts are cut at a character's boundary.
inline constexpr std::size_t kMaxTagTextBytes = 1024;
// The longest picture path taken.
inline constexpr std::size_t kMaxArtPathBytes = 4096;
// The most artists kept of a song: a file may name several (a duet, a band and its singer).
inline constexpr std::size_t kMaxArtists = 16;

struct CSongTags
{
    // UTF-8 (made valid, without control characters, at most kMaxTagTextBytes each); empty
    // when the file has none.
    std::string title;
    // Every artist the file names, in its order (at most kMaxArtists); none when it names none.
    std::vector<std::string> artists;
    std::string album;
    // 0 when the file names none.
    std::uint32_t nTrackNumber = 0;
    // The song's picture as an absolute path (file-system bytes): the embedded one, written out
    // into the picture folder, or a cover file beside the song; empty when there is none.
    std::string artPath;

    bool operator==(const CSongTags& other) const
    {
        return title == other.title && artists == other.artists && album == other.album &&
               nTrackNumber == other.nTrackNumber && artPath == other.artPath;
    }
    bool operator!=(const CSongTags& other) const { return !(*this == other); }
};

// The text as it is kept of a tag: every byte sequence that is not UTF-8 becomes U+FFFD, every
// control character (line breaks included) a space, and the whole is cut to at most maxBytes
// at a character's boundary.
std::string CleanTagText(std::string_view text, std::size_t maxBytes = kMaxTagTextBytes);

// The message text: one field for each part that is not empty, one for each artist (a key byte,
// its length in 4 bytes little-endian, the bytes).
std::string EncodeSongTags(const CSongTags& tags);
// False when text is not such a text (an unknown key, a key other than the artist's repeated,
// more than kMaxArtists artists, a field cut short or too long, a picture path that is not
// absolute). The texts come back cleaned as CleanTagText does.
bool DecodeSongTags(const std::string& text, CSongTags& tags);

// The jukebox's own folder in the user's cache folder: "tavoro-jukebox" in $XDG_CACHE_HOME when
// it is an absolute path, else in $HOME/.cache; empty when neither names one.
std::string JukeboxCacheFolder();
// The folder the player writes the songs' embedded pictures into: "tavoro-jukebox/art" in the
// user's cache folder ($XDG_CACHE_HOME when it is an absolute path, else $HOME/.cache); empty
// when neither names one.
std::string SongArtFolder();

// The picture files the player looks for beside a song that has no picture of its own, in this
// order.
inline constexpr const char* kCoverFileNames[] = {"cover.jpg",  "Cover.jpg", "folder.jpg",
                                                  "Folder.jpg", "cover.png", "Cover.png"};
// Their paths in the song's folder as songPath names it, in that order; none for a path
// without a folder.
std::vector<std::string> CoverFilesBeside(const std::string& songPath);

// Whether a folder, as fstat or lstat describes it, may hold the songs' pictures: a real folder
// (not a link) owned by this user (the effective one) that neither its group nor others may
// write. Anyone else who could write or replace it could make the desktop show, or the player
// overwrite, a file of their choosing.
bool IsOwnPrivateFolder(const struct stat& info);
// Whether the picture folder and the folder that holds it (the jukebox's own folder in the cache
// folder) are each an own private folder, as lstat finds them now: the player writes through
// them only then, so only then is a picture in them one the player wrote.
bool IsPrivateSongArtFolder(const std::string& artFolder);

// Whether path may be the picture of the song at songPath: a file directly in the picture folder
// (artFolder) while that folder is private (IsPrivateSongArtFolder), or one of the cover files in
// the song's folder as songPath names it. A path of any other place is not.
bool IsSongArtPath(const std::string& path, const std::string& songPath,
                   const std::string& artFolder);
