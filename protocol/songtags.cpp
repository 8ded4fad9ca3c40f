/*
 * Packs a song's tags into the text of a player message and unpacks them again, and decides which
 * picture paths may belong to a song. DecodeSongTags treats the text as untrusted: it checks each
 * field's key, length and repetition, passes the tag texts through CleanTagText, and fills the
 * caller's object only when everything held. It checks only the form of the picture path; whether
 * the path lies in an allowed place is a separate question, which IsSongArtPath answers from the
 * song's path and the picture folder.
 */
#include "protocol/songtags.h"

#include "protocol/littleendian.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr char kTitleKey = 't';
constexpr char kArtistKey = 'a';
constexpr char kAlbumKey = 'l';
constexpr char kTrackKey = 'n';
constexpr char kArtKey = 'i';
constexpr std::size_t kFieldHeadBytes = 1 + 4;
constexpr char kReplacement[] = "\xef\xbf\xbd"; // U+FFFD

// The length in bytes of the well-formed UTF-8 sequence at the start of text, 0 when there is
// none (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t SequenceLength(std::string_view text)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // These bounds hold for the second byte only, and four lead bytes narrow them: after 0xe0 and
    // 0xf0 a lower byte would be an overlong form, after 0xed a higher one a surrogate, after 0xf4
    // a higher one a value beyond U+10FFFF. Lead bytes 0xc0 and 0xc1 could only start overlong
    // forms, so they are not accepted at all.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    } else {
        return 0;
    }
    // The size is tested first, so that byte(1) and the loop below never read past the end of
    // text.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return 0;
    }
    return length;
}

// C0 controls, DEL and the C1 controls (U+0080..U+009F, two bytes starting with 0xc2).
bool IsControl(std::string_view sequence)
{
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1)
        return lead < 0x20 || lead == 0x7f;
    return sequence.size() == 2 && lead == 0xc2 && static_cast<unsigned char>(sequence[1]) < 0xa0;
}

void AppendField(std::string& out, char key, std::string_view bytes)
{
    // An empty part is left out altogether; DecodeSongTags refuses a field of length 0.
    if (bytes.empty())
        return;
    out.push_back(key);
    AppendLittleEndian(out, bytes.size(), 4);
    out.append(bytes);
}

// Needs at least 4 bytes, which both callers make sure of beforehand.
std::uint32_t ReadUint32(std::string_view bytes)
{
    return static_cast<std::uint32_t>(ReadLittleEndian(bytes.data(), 4));
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

std::string CleanTagText(std::string_view text, std::size_t maxBytes)
{
    std::string clean;
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        std::string_view piece;
        if (length == 0)
            piece = kReplacement;
        else if (IsControl(text.substr(0, length)))
            piece = " ";
        else
            piece = text.substr(0, length);
        // The size is tested per piece, so a character is never split: with 1023 of 1024 bytes
        // used, a two-byte character ends the text there.
        if (clean.size() + piece.size() > maxBytes)
            break;
        clean.append(piece);
        // After a malformed sequence only one byte is skipped, so a valid character right behind a
        // stray byte survives. Each skipped byte gives its own U+FFFD.
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return clean;
}

std::string EncodeSongTags(const CSongTags& tags)
{
    std::string out;
    AppendField(out, kTitleKey, tags.title);
    for (const std::string& artist : tags.artists)
        AppendField(out, kArtistKey, artist);
    AppendField(out, kAlbumKey, tags.album);
    if (tags.nTrackNumber != 0) {
        std::string number;
        AppendLittleEndian(number, tags.nTrackNumber, 4);
        AppendField(out, kTrackKey, number);
    }
    AppendField(out, kArtKey, tags.artPath);
    return out;
}

bool DecodeSongTags(const std::string& text, CSongTags& tags)
{
    CSongTags decoded;
    // The keys met so far, by which a second title, album, track number or picture is refused.
    std::string seen;
    std::string_view rest(text);
    while (!rest.empty()) {
        if (rest.size() < kFieldHeadBytes)
            return false;
        const char key = rest[0];
        const std::size_t length = ReadUint32(rest.substr(1, 4));
        rest.remove_prefix(kFieldHeadBytes);
        // Comparing the length with what is left keeps the substr and remove_prefix below within
        // the text.
        if (length == 0 || length > rest.size() ||
            (key != kArtistKey && seen.find(key) != std::string::npos))
            return false;
        seen.push_back(key);
        const std::string_view bytes = rest.substr(0, length);
        rest.remove_prefix(length);
        switch (key) {
        case kTitleKey:
        case kAlbumKey:
            if (length > kMaxTagTextBytes)
                return false;
            (key == kTitleKey ? decoded.title : decoded.album) = CleanTagText(bytes);
            break;
        case kArtistKey:
            if (length > kMaxTagTextBytes || decoded.artists.size() == kMaxArtists)
                return false;
            decoded.artists.push_back(CleanTagText(bytes));
            break;
        case kTrackKey:
            if (length != 4)
                return false;
            decoded.nTrackNumber = ReadUint32(bytes);
            break;
        case kArtKey:
            if (length > kMaxArtPathBytes || bytes.front() != '/' ||
                bytes.find('\0') != std::string_view::npos)
                return false;
            decoded.artPath.assign(bytes);
            break;
        default:
            return false;
        }
    }
    tags = std::move(decoded);
    return true;
}

std::string JukeboxCacheFolder()
{
    std::string cache;
    const char* xdgCache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (xdgCache && xdgCache[0] == '/')
        cache = xdgCache;
    else if (home && home[0] == '/')
        cache = std::string(home) + "/.cache";
    else
        return {};
    // A cache folder given as "/home/u/cache/" thus yields "/home/u/cache/tavoro-jukebox", without
    // a doubled slash.
    while (cache.size() > 1 && cache.back() == '/')
        cache.pop_back();
    return cache + "/tavoro-jukebox";
}

std::string SongArtFolder()
{
    const std::string holder = JukeboxCacheFolder();
    return holder.empty() ? holder : holder + "/art";
}

bool IsOwnPrivateFolder(const struct stat& info)
{
    // Mode 0755 passes, while 0775 fails for its group write bit.
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IsPrivateSongArtFolder(const std::string& artFolder)
{
    if (artFolder.empty() || artFolder.front() != '/')
        return false;
    // The holding folder counts too, because whoever may write there could rename the picture
    // folder and put another in its place. lstat does not follow a link in the last part of the
    // path, so a linked folder fails the directory test.
    for (const std::string& folder : {artFolder, FolderOf(artFolder)}) {
        struct stat info = {};
        if (folder.empty() || lstat(folder.c_str(), &info) != 0 || !IsOwnPrivateFolder(info))
            return false;
    }
    return true;
}

bool IsSongArtPath(const std::string& path, const std::string& songPath,
                   const std::string& artFolder)
{
    if (path.empty() || path.front() != '/')
        return false;
    const std::string folder = FolderOf(path);
    const std::string name = path.substr(folder.size() + 1);
    // "." and ".." name folders, and ".." would lead out of the picture folder although the text
    // before the last slash matches it.
    if (name.empty() || name == "." || name == "..")
        return false;
    // The folders are compared as text, so a file in a subfolder of the picture folder does not
    // match here.
    if (!artFolder.empty() && folder == artFolder)
        return IsPrivateSongArtFolder(artFolder);
    const std::vector<std::string> covers = CoverFilesBeside(songPath);
    return std::find(covers.begin(), covers.end(), path) != covers.end();
}

std::vector<std::string> CoverFilesBeside(const std::string& songPath)
{
    std::vector<std::string> covers;
    const std::size_t slash = songPath.rfind('/');
    if (slash == std::string::npos)
        return covers;
    // The slash stays in the prefix: "/music/a.mp3" gives "/music/cover.jpg" first.
    for (const char* name : kCoverFileNames)
        covers.push_back(songPath.substr(0, slash + 1) + name);
    return covers;
}
