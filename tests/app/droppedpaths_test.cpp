/*
 * Checks the way from file URLs to path bytes and back. The drop cases put a raw URI list, or URLs
 * set through Qt, into mime data and compare what DroppedPaths returns; the last test sends paths
 * through FileUrlOfPath and returns them through PathOfFileUrl. Paths are compared as byte
 * strings, so names that are not valid UTF-8 must survive too.
 */
#include "app/pathtext.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets the list as raw bytes, not through setUrls, so that escapes, line ends and comment lines
// are exactly those the case spells out.
std::vector<std::string> PathsOfUriList(const QByteArray& text)
{
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), text);
    return DroppedPaths(&data);
}

// The expected paths hold one entry for each URI, empty where it names no local file, so a dropped
// or reordered entry fails the comparison as well as a wrong name.
struct CDropCase
{
    const char* szWhat;
    QByteArray uriList;
    std::vector<std::string> paths;
};

class DroppedPathsTest : public ::testing::TestWithParam<CDropCase>
{
};

TEST_P(DroppedPathsTest, GivesTheFileSystemBytes)
{
    EXPECT_EQ(PathsOfUriList(GetParam().uriList), GetParam().paths) << GetParam().szWhat;
}

// Escapes are decoded once, byte by byte: %E9 gives the single byte E9, and %25%20 gives a percent
// sign and a space. The lists end their lines with CR LF, with a bare LF or, on the last line,
// with nothing.
INSTANTIATE_TEST_SUITE_P(
    UriLists, DroppedPathsTest,
    ::testing::Values(CDropCase{"a name that is not UTF-8 keeps its bytes",
                                "file:///music/caf%E9.mp3\r\n",
                                {"/music/caf\xE9.mp3"}},
                      CDropCase{"a lone continuation byte and an overlong form stay as they are",
                                "file:///m/%80%C0%AF.mp3\r\n",
                                {"/m/\x80\xC0\xAF.mp3"}},
                      CDropCase{"UTF-8 names decode to their bytes",
                                "file:///m/%C3%A9t%C3%A9.mp3\r\n",
                                {"/m/\xC3\xA9t\xC3\xA9.mp3"}},
                      CDropCase{"escaped percent, hash and question mark are part of the name",
                                "file:///m/100%25%20%23%3F.mp3\r\n",
                                {"/m/100% #?.mp3"}},
                      CDropCase{"dot segments are not folded away",
                                "file:///m/../x/./a.mp3\r\n",
                                {"/m/../x/./a.mp3"}},
                      CDropCase{"localhost and the short form name local files",
                                "file://localhost/a.mp3\r\nFILE:/b.mp3\n",
                                {"/a.mp3", "/b.mp3"}},
                      CDropCase{"another host or scheme names nothing but still counts",
                                "file://server/share/a.mp3\r\nhttps://example.org/t.mp3\r\n",
                                {"", ""}},
                      CDropCase{"comments and blank lines are skipped, the order is kept",
                                "# from a file manager\r\n\r\nfile:///z.mp3\r\nfile:///a.mp3",
                                {"/z.mp3", "/a.mp3"}},
                      CDropCase{"an escaped NUL names nothing", "file:///a%00b.mp3\r\n", {""}}));

TEST(DroppedPaths, UrlsSetByAProgramStillArrive)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/songs/one two.mp3"))});
    EXPECT_EQ(DroppedPaths(&data), std::vector<std::string>{"/songs/one two.mp3"});
}

// A path handed to another program as a file URL (the desktop's media controls, a running
// jukebox) comes back byte for byte, and programs that read URLs as text find the same file.
TEST(FileUrlTest, APathBecomesAPlainUrlAndComesBackUnchanged)
{
    const std::string paths[] = {
        "/music/Blue Moon.mp3",
        "/music/caf\xc3\xa9 #1 100%?.mp3",
        "/music/caf\xe9 \xff\x80.mp3",
        "/music/line\nbreak;&=+,'\"<>.mp3",
        "/",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string url = FileUrlOfPath(path);
        // A search that may only start at 0 gives 0 for a match at the front and npos otherwise.
        EXPECT_EQ(url.rfind("file:///", 0), 0u);
        // Bytes from 0x80 up fail whether char is signed or not: as negative values they are below
        // the space, as positive ones above 0x7f.
        for (const char c : url)
            EXPECT_TRUE(c > ' ' && c < 0x7f) << url;
        EXPECT_EQ(PathOfFileUrl(url), path);
    }
    EXPECT_EQ(FileUrlOfPath("/music/caf\xc3\xa9 #1.mp3"), "file:///music/caf%C3%A9%20%231.mp3");
    // Qt decodes the escapes as UTF-8 text here, so this check takes a name that is valid UTF-8,
    // unlike some in the list above.
    EXPECT_EQ(QUrl(QString::fromStdString(FileUrlOfPath("/music/caf\xc3\xa9 #1 100%?.mp3")))
                  .toLocalFile(),
              QString::fromUtf8("/music/caf\xc3\xa9 #1 100%?.mp3"));
}

} // namespace
