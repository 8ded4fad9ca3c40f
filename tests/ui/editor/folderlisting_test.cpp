#include "ui/editor/folderlisting.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

std::string PathIn(const QTemporaryDir& folder, const char* name)
{
    return QFile::encodeName(folder.filePath(QString::fromUtf8(name))).toStdString();
}

void MakeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ::close(fd);
}

// Reads folder with the reader and waits for the end of the read; every snapshot the reader
// hands over on the way is returned.
std::vector<CFolderSnapshot> ReadWhole(CFolderReader& reader, const std::string& folder,
                                       const std::string& suffix)
{
    std::vector<CFolderSnapshot> seen;
    const QMetaObject::Connection taken =
        QObject::connect(&reader, &CFolderReader::SnapshotRead,
                         [&seen](const CFolderSnapshot& snapshot) { seen.push_back(snapshot); });
    reader.Read(folder, suffix);
    EXPECT_TRUE(QTest::qWaitFor([&seen] { return !seen.empty() && seen.back().bDone; }, 60000));
    QObject::disconnect(taken);
    return seen;
}

// A snapshot's names, folders with a slash after them.
Strings Names(const CFolderSnapshot& snapshot)
{
    Strings names;
    for (const CFolderEntry& entry : *snapshot.entries)
        names.push_back(entry.name + (entry.bFolder ? "/" : ""));
    return names;
}
} // namespace

TEST(FolderListing, SuffixInAnyLetterCaseAfterADot)
{
    struct Case
    {
        const char* name;
        bool bHas;
    };
    const Case cases[] = {
        {"song.mp3", true},   {"SONG.MP3", true}, {"a.Mp3", true},    {"x.mp3.mp3", true},
        {"song.mp3 ", false}, // a blank after the suffix is part of another one
        {"songmp3", false},   // no dot
        {"mp3", false},       {".mp3x", false},   {"song.mp", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasSuffix(c.name, "mp3"), c.bHas) << '"' << c.name << '"';
}

TEST(FolderListing, FoldersFirstThenFilesEachInNameOrder)
{
    std::vector<CFolderEntry> entries = {
        {"Track 10.mp3", false}, {"zebra", true},    {"track 2.mp3", false},
        {"Albums 10", true},     {"albums 9", true}, {"Track 1.mp3", false},
    };
    std::sort(entries.begin(), entries.end(), ListedBefore);
    Strings names;
    for (const CFolderEntry& entry : entries)
        names.push_back(entry.name);
    EXPECT_EQ(names, (Strings{"albums 9", "Albums 10", "zebra", "Track 1.mp3", "track 2.mp3",
                              "Track 10.mp3"}));
}

TEST(FolderReader, ShowsFoldersAndTheFilterFilesOnly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"Track 10.mp3", "track 2.MP3", "notes.txt", ".hidden.mp3"})
        MakeFile(PathIn(folder, name));
    for (const char* name : {"B", "a", ".git", "folder.mp3"})
        ASSERT_EQ(::mkdir(PathIn(folder, name).c_str(), 0755), 0) << name;
    ASSERT_EQ(::mkfifo(PathIn(folder, "pipe.mp3").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("a", PathIn(folder, "link to a").c_str()), 0);
    ASSERT_EQ(::symlink("Track 10.mp3", PathIn(folder, "link.mp3").c_str()), 0);
    ASSERT_EQ(::symlink("gone.mp3", PathIn(folder, "broken.mp3").c_str()), 0);
    // A name that is not UTF-8 is kept as the file system's bytes.
    MakeFile(QFile::encodeName(folder.path()).toStdString() + "/caf\xe9.mp3");

    CFolderReader reader;
    const std::vector<CFolderSnapshot> seen =
        ReadWhole(reader, QFile::encodeName(folder.path()).toStdString(), "mp3");
    ASSERT_FALSE(seen.empty());
    const CFolderSnapshot& last = seen.back();
    EXPECT_EQ(last.nError, 0);
    // A link is what it leads to; a FIFO, a broken link and hidden names are left out.
    EXPECT_EQ(Names(last), (Strings{"a/", "B/", "folder.mp3/", "link to a/", "caf\xe9.mp3",
                                    "link.mp3", "track 2.MP3", "Track 10.mp3"}));
}

TEST(FolderReader, AFolderThatCannotBeReadSaysWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    MakeFile(PathIn(folder, "file.tvl"));
    struct Case
    {
        const char* name;
        int nError;
    };
    for (const Case& c : {Case{"missing", ENOENT}, Case{"file.tvl", ENOTDIR}}) {
        CFolderReader reader;
        const std::vector<CFolderSnapshot> seen = ReadWhole(reader, PathIn(folder, c.name), "tvl");
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_TRUE(seen[0].bDone);
        EXPECT_EQ(seen[0].nError, c.nError) << c.name;
        EXPECT_TRUE(seen[0].entries->empty());
    }
}

TEST(FolderReader, ALargeFolderArrivesWholeAndInOrderSnapshotBySnapshot)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Links to one file: many names made quickly.
    const std::string seed = PathIn(folder, "seed.txt");
    MakeFile(seed);
    constexpr int kNames = 30000;
    Strings expected;
    for (int n = kNames; n >= 1; --n) {
        char name[32];
        std::snprintf(name, sizeof name, "Song %d.mp3", n);
        ASSERT_EQ(::link(seed.c_str(), PathIn(folder, name).c_str()), 0) << name;
    }
    for (int n = 1; n <= kNames; ++n)
        expected.push_back("Song " + std::to_string(n) + ".mp3");

    CFolderReader reader;
    const std::vector<CFolderSnapshot> seen =
        ReadWhole(reader, QFile::encodeName(folder.path()).toStdString(), "mp3");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(Names(seen.back()), expected) << "every name, in natural order";
    // Each snapshot before the last is in order too and holds no fewer names than the one before.
    std::size_t nBefore = 0;
    for (const CFolderSnapshot& snapshot : seen) {
        EXPECT_TRUE(
            std::is_sorted(snapshot.entries->begin(), snapshot.entries->end(), ListedBefore));
        EXPECT_GE(snapshot.entries->size(), nBefore);
        nBefore = snapshot.entries->size();
    }
}

TEST(FolderReader, OnlyTheLatestReadIsHeard)
{
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    for (int n = 0; n < 2000; ++n)
        MakeFile(PathIn(first, ("first " + std::to_string(n) + ".tvl").c_str()));
    MakeFile(PathIn(second, "second.tvl"));

    // A reader that goes while its thread still reads hears nothing more, and holds up nothing.
    {
        CFolderReader gone;
        gone.Read(QFile::encodeName(first.path()).toStdString(), "tvl");
    }
    CFolderReader reader;
    std::vector<CFolderSnapshot> seen;
    QObject::connect(&reader, &CFolderReader::SnapshotRead,
                     [&seen](const CFolderSnapshot& snapshot) { seen.push_back(snapshot); });
    reader.Read(QFile::encodeName(first.path()).toStdString(), "tvl");
    reader.Read(QFile::encodeName(second.path()).toStdString(), "tvl");
    ASSERT_TRUE(QTest::qWaitFor([&seen] { return !seen.empty() && seen.back().bDone; }, 60000));
    // By the time another read of the first folder has ended, the dropped ones have had their
    // turn: had they been heard, they would be in seen.
    CFolderReader witness;
    ReadWhole(witness, QFile::encodeName(first.path()).toStdString(), "tvl");
    for (const CFolderSnapshot& snapshot : seen)
        EXPECT_EQ(Names(snapshot), Strings{"second.tvl"});
}
