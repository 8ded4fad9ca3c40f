/*
 * Checks the song tags on their way between processes: the cleaning of their text, their encoding
 * as fields, and the rules for which picture paths are accepted. A field is a one-byte key, a
 * four-byte length with the lowest byte first, and that many bytes of value. Decoding is all or
 * nothing, so a refused text leaves the caller's tags as they were. The last two tests cover the
 * picture folder, first as a path handed to IsSongArtPath and then as SongArtFolder derives it
 * from the environment.
 */
#include "protocol/songtags.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

// Cleans the text a second time with its own size as the limit, so that nothing can be cut and a
// difference means something was replaced. Text with control characters therefore fails too, even
// where it is valid UTF-8.
bool IsUtf8(const std::string& text)
{
    // Every byte sequence CleanTagText keeps must survive it unchanged.
    return CleanTagText(text, text.size()) == text;
}

TEST(SongTagsTest, TagTextIsMadeValidAndPrintableAndCutAtACharacter)
{
    // Each byte that belongs to no valid character becomes one U+FFFD, which takes three bytes (EF
    // BF BD): the two bytes C0 AF give two of them. A control character becomes one space, also
    // when it takes two bytes, as C2 85 does.
    const struct
    {
        const char* name;
        std::string text;
        // Counts bytes of the result, not characters. "ab" and a three-byte character need 5
        // bytes, so a limit of 4 leaves "ab"; "abc" and a replacement need 6, so a limit of 5
        // leaves "abc".
        std::size_t maxBytes;
        std::string expected;
    } cases[] = {
        {"plain", "Blue Moon", 100, "Blue Moon"},
        {"accents and wide characters stay", "Caf\xc3\xa9 \xe6\x9c\x88 \xf0\x9f\x8e\xb5", 100,
         "Caf\xc3\xa9 \xe6\x9c\x88 \xf0\x9f\x8e\xb5"},
        {"a Latin-1 byte", "Caf\xe9", 100, "Caf\xef\xbf\xbd"},
        {"a stray continuation byte", "a\x80z", 100, "a\xef\xbf\xbdz"},
        {"an overlong slash", "\xc0\xaf", 100, "\xef\xbf\xbd\xef\xbf\xbd"},
        {"a surrogate", "\xed\xa0\x80", 100, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"beyond the last character", "\xf4\x90\x80\x80", 100,
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"cut short at the end", "ab\xe6\x9c", 100, "ab\xef\xbf\xbd\xef\xbf\xbd"},
        {"line breaks, tabs, NUL and C1 controls", std::string("a\nb\tc\0d\x7f\xc2\x85", 10), 100,
         "a b c d  "},
        {"cut before a character that does not fit", "ab\xe6\x9c\x88", 4, "ab"},
        {"cut exactly at the limit", "abcdef", 4, "abcd"},
        {"a replacement that does not fit", "abc\xff", 5, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string clean = CleanTagText(c.text, c.maxBytes);
        EXPECT_EQ(clean, c.expected);
        EXPECT_LE(clean.size(), c.maxBytes);
        EXPECT_TRUE(IsUtf8(clean));
    }
    // Without a limit of its own the call cuts at kMaxTagTextBytes.
    EXPECT_EQ(CleanTagText(std::string(5000, 'x')).size(), kMaxTagTextBytes);
}

TEST(SongTagsTest, TagsComeBackAsTheyWentAndEmptyPartsStayEmpty)
{
    CSongTags full;
    full.title = "T\xc3\xaftle";
    full.artists = {"The Band", "Its Singer"};
    full.album = "First Album";
    full.nTrackNumber = 12;
    full.artPath = "/home/me/.cache/tavoro-jukebox/art/picture.png";
    CSongTags onlyArtist;
    onlyArtist.artists = {"Solo"};
    for (const CSongTags& tags : {full, onlyArtist, CSongTags()}) {
        CSongTags decoded;
        // A decoder that set just the fields it finds would leave this title in the two cases that
        // have none.
        decoded.title = "left over from before";
        ASSERT_TRUE(DecodeSongTags(EncodeSongTags(tags), decoded));
        EXPECT_EQ(decoded, tags);
    }
    // Empty tags write no field at all, so the empty text is a valid encoding and not an error.
    EXPECT_TRUE(EncodeSongTags(CSongTags()).empty());
}

TEST(SongTagsTest, TextsThatAreNotTagsAreRefusedAndLeaveTheTagsAlone)
{
    const std::string title = "t" + std::string("\x05\0\0\0", 4) + "Title";
    // The lengths are built with a count because a literal's first NUL would end the string. The
    // bytes 01 04 00 00 mean 1025, which agrees with a text of kMaxTagTextBytes + 1 only while
    // that limit is 1024.
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"a field head cut short", "t\x05\0"},
        {"a field cut short", "t" + std::string("\x09\0\0\0", 4) + "Title"},
        {"an empty field", "t" + std::string(4, '\0')},
        {"an unknown key", "z" + std::string("\x01\0\0\0", 4) + "x"},
        {"a key twice", title + title},
        {"more artists than kept",
         [] {
             std::string many;
             // Counting up to and including kMaxArtists makes one artist too many. The artist key
             // may repeat up to that limit, unlike the title's.
             for (std::size_t i = 0; i <= kMaxArtists; ++i)
                 many += "a" + std::string("\x01\0\0\0", 4) + "x";
             return many;
         }()},
        {"a track number of 2 bytes", "n" + std::string("\x02\0\0\0", 4) + "\x01\x02"},
        {"a relative picture path", "i" + std::string("\x05\0\0\0", 4) + "a.png"},
        {"a picture path with NUL", "i" + std::string("\x06\0\0\0", 4) + std::string("/a\0png", 6)},
        {"a title over the limit",
         "t" + std::string("\x01\x04\0\0", 4) + std::string(kMaxTagTextBytes + 1, 'x')},
        {"a length beyond everything", "t" + std::string("\xff\xff\xff\xff", 4) + "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSongTags tags;
        // In the case with a key twice the first title is a good field, so this also shows that
        // nothing is stored before the whole text has been accepted.
        tags.title = "kept";
        EXPECT_FALSE(DecodeSongTags(c.text, tags));
        EXPECT_EQ(tags.title, "kept");
    }
    // The player's texts are cleaned on their way in too.
    CSongTags tags;
    ASSERT_TRUE(DecodeSongTags("a" + std::string("\x03\0\0\0", 4) + "a\nb", tags));
    EXPECT_EQ(tags.artists, std::vector<std::string>{"a b"});
}

TEST(SongTagsTest, APictureIsTakenOnlyFromThePictureFolderOrBesideTheSong)
{
    // The picture folder as the player makes it: its own, for this user only.
    QTemporaryDir cache;
    ASSERT_TRUE(QDir().mkpath(cache.filePath("tavoro-jukebox/art")));
    const std::string art = QFile::encodeName(cache.filePath("tavoro-jukebox/art")).toStdString();
    // The second path is art without its last part, the tavoro-jukebox folder. The modes are set
    // by hand because those of new folders depend on the umask.
    for (const std::string& folder : {art, art.substr(0, art.rfind('/'))})
        ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    const std::string song = "/music/Band/Album/01 Song.mp3";
    // The test creates none of these pictures, so a path can be accepted before its file exists.
    // The ".." case begins with the song's folder and is still refused, because a picture must lie
    // directly in that folder.
    const struct
    {
        std::string path;
        bool bTaken;
    } cases[] = {
        {art + "/0123abcd.png", true},
        {"/music/Band/Album/cover.jpg", true},
        {"/music/Band/Album/Folder.jpg", true},
        {"/music/Band/Album/cover.png", true},
        {"", false},
        {"relative/cover.jpg", false},
        {art, false},
        {art + "/", false},
        {art + "/..", false},
        {art + "/sub/x.png", false},
        {"/music/Band/Album/song.mp3", false},
        {"/music/Band/cover.jpg", false},
        {"/music/Band/Album/../cover.jpg", false},
        {"/etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsSongArtPath(c.path, song, art), c.bTaken);
    }
    // A song named through ".." has its covers in its folder as named.
    EXPECT_TRUE(IsSongArtPath("/music/x/../Album/cover.jpg", "/music/x/../Album/s.mp3", art));
    // With no picture folder, the path accepted above is refused.
    EXPECT_FALSE(IsSongArtPath(art + "/0123abcd.png", song, ""));
}

TEST(SongTagsTest, ThePictureFolderIsInTheUsersCacheFolder)
{
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    // Copied because setenv may invalidate what getenv returned; afterwards the pointer only tells
    // whether the variable was set.
    const std::string savedCacheText = savedCache ? savedCache : "";

    setenv("HOME", "/home/me", 1);
    // The slash at the end must not be doubled in the result.
    setenv("XDG_CACHE_HOME", "/var/cache/me/", 1);
    EXPECT_EQ(SongArtFolder(), "/var/cache/me/tavoro-jukebox/art");
    // A relative cache folder is not one: the home's is taken.
    setenv("XDG_CACHE_HOME", "cache", 1);
    EXPECT_EQ(SongArtFolder(), "/home/me/.cache/tavoro-jukebox/art");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(SongArtFolder(), "/home/me/.cache/tavoro-jukebox/art");
    unsetenv("HOME");
    // With neither variable there is no folder to name, and the result is empty.
    EXPECT_EQ(SongArtFolder(), "");

    setenv("HOME", savedHome.c_str(), 1);
    if (savedCache)
        setenv("XDG_CACHE_HOME", savedCacheText.c_str(), 1);
}

} // namespace
