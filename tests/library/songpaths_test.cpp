#include "library/songpaths.h"

#include <gtest/gtest.h>

TEST(SongPaths, TitleIsTheTextAfterTheLastSlash)
{
    struct Case
    {
        const char* path;
        const char* title;
    };
    const Case cases[] = {
        {"/music/rock/Song.mp3", "Song.mp3"},
        {"Song.mp3", "Song.mp3"}, // no separator: the whole path
        {"/music/rock/", ""},     // ends with a separator: empty
        {"", ""},
        {"/music/a\\b.mp3", "a\\b.mp3"}, // a backslash is an ordinary character here
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleFromPath(c.path), c.title) << c.path;
}

TEST(SongPaths, UpperCaseChangesOnlyAsciiLetters)
{
    EXPECT_EQ(UpperCaseAscii("x:/Songs/Tune.mp3"), "X:/SONGS/TUNE.MP3");
    EXPECT_EQ(UpperCaseAscii("caf\xC3\xA9 \xE9-z{}~"), "CAF\xC3\xA9 \xE9-Z{}~");
    EXPECT_EQ(UpperCaseAscii(""), "");
}

TEST(SongPaths, Mp3AnywhereInTheUpperCasedText)
{
    EXPECT_TRUE(ContainsMp3("/MUSIC/TUNE.MP3"));
    EXPECT_TRUE(ContainsMp3("C:/MP3S/TUNE.WAV"));
    EXPECT_FALSE(ContainsMp3("/music/tune.mp3")) << "the test is made on upper-cased text";
    EXPECT_FALSE(ContainsMp3("/MUSIC/TUNE.MP"));
}

TEST(SongPaths, CaptionDropsTheLastFourCharacters)
{
    struct Case
    {
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {"Song.mp3", "Song - The Tavoro Jukebox"},
        {"D:/MUSIC/TUNE.MP3", "D:/MUSIC/TUNE - The Tavoro Jukebox"},
        {".mp3", " - The Tavoro Jukebox"},
        {"abc", " - The Tavoro Jukebox"},
        {"", " - The Tavoro Jukebox"},
        // A multi-byte letter counts as one character, so no half letter is left behind.
        {"Ein Lied \xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC", "Ein Lied  - The Tavoro Jukebox"},
        {"caf\xC3\xA9.mp3", "caf\xC3\xA9 - The Tavoro Jukebox"},
        // Bytes that form no UTF-8 sequence count one each.
        {"ab\xE9\xE9\xE9\xE9", "ab - The Tavoro Jukebox"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SongCaption(c.text), c.caption) << c.text;
        // The name the caption gives the song is the caption without the product's name.
        EXPECT_EQ(CaptionName(c.text) + " - The Tavoro Jukebox", c.caption) << c.text;
    }
}
