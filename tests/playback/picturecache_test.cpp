#include "player/picturecache.h"

#include "protocol/songtags.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Bytes(std::size_t size, unsigned char seed)
{
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i * 7);
    return bytes;
}

std::string Store(const std::string& folder, const std::vector<unsigned char>& bytes,
                  const CPictureCacheLimits& limits = {})
{
    return StoreSongPicture(folder, bytes.data(), bytes.size(), "png", limits);
}

// Sets a file's time of use seconds into the past.
void Age(const std::string& path, int seconds)
{
    struct timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

QStringList FilesIn(const std::string& folder)
{
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(PictureCacheTest, APictureIsWrittenOnceForThisUserAndFoundAgain)
{
    QTemporaryDir home;
    const std::string folder = home.filePath("cache/tavoro-jukebox/art").toStdString();
    const auto picture = Bytes(3000, 1);

    const std::string path = Store(folder, picture);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).path().toStdString(), folder);
    EXPECT_TRUE(path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(written, QByteArray(reinterpret_cast<const char*>(picture.data()), 3000));
    struct stat info = {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The same picture again (the album's next song) is the same file, not written anew: only
    // its time of use moves.
    Age(path, 3600);
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    const ino_t inode = info.st_ino;
    EXPECT_EQ(Store(folder, picture), path);
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_ino, inode);
    EXPECT_GT(info.st_mtime, time(nullptr) - 60);

    const std::string other = Store(folder, Bytes(3000, 2));
    EXPECT_NE(other, path);
    EXPECT_EQ(FilesIn(folder).size(), 2);
}

TEST(PictureCacheTest, WhatCannotBeKeptGivesNoPicture)
{
    QTemporaryDir home;
    const std::string folder = home.filePath("art").toStdString();
    CPictureCacheLimits limits;
    limits.nMaxPictureBytes = 1000;
    const auto picture = Bytes(1000, 3);
    EXPECT_EQ(Store(folder, Bytes(1001, 3), limits), "");
    EXPECT_EQ(StoreSongPicture(folder, picture.data(), 0, "png"), "");
    EXPECT_EQ(StoreSongPicture(folder, picture.data(), picture.size(), ""), "");
    EXPECT_EQ(StoreSongPicture("", picture.data(), picture.size(), "png"), "");
    EXPECT_FALSE(Store(folder, picture, limits).empty());

    // A folder that cannot be made or written.
    ASSERT_TRUE(QFile(home.filePath("file")).open(QIODevice::WriteOnly));
    EXPECT_EQ(Store(home.filePath("file/art").toStdString(), picture), "");
    if (geteuid() != 0) {
        const std::string locked = home.filePath("locked").toStdString();
        ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
        EXPECT_EQ(Store(locked, picture), "");
    }
}

TEST(PictureCacheTest, TheFolderKeepsTheMostRecentlyUsedPicturesWithinItsLimits)
{
    QTemporaryDir home;
    const std::string folder = home.filePath("art").toStdString();
    // A file of someone else's in the folder is never taken for a picture.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    QFile foreign(QString::fromStdString(folder + "/notes.txt"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray(5000, 'n'));
    foreign.close();

    CPictureCacheLimits limits;
    limits.nMaxPictures = 3;
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        paths.push_back(Store(folder, Bytes(100, static_cast<unsigned char>(10 + i)), limits));
        ASSERT_FALSE(paths.back().empty());
        Age(paths.back(), 1000 - i * 100);
    }
    // The oldest picture is used again, so the second oldest goes for the fourth.
    EXPECT_EQ(Store(folder, Bytes(100, 10), limits), paths[0]);
    const std::string fourth = Store(folder, Bytes(100, 13), limits);
    ASSERT_FALSE(fourth.empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(paths[0])));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(paths[1])));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(paths[2])));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(fourth)));
    EXPECT_TRUE(foreign.exists());

    // By size: a picture larger than the rest together leaves only itself.
    limits.nMaxPictures = 100;
    limits.nMaxFolderBytes = 2000;
    const std::string large = Store(folder, Bytes(2000, 20), limits);
    ASSERT_FALSE(large.empty());
    QStringList left = FilesIn(folder);
    left.removeAll(QStringLiteral("notes.txt"));
    EXPECT_EQ(left, QStringList{QFileInfo(QString::fromStdString(large)).fileName()});
}

// The bytes of a file, empty when it cannot be read.
QByteArray Contents(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray AsBytes(const std::vector<unsigned char>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// The picture folder "cache/tavoro-jukebox/art" as someone may have left it. Each case makes it
// under the cache folder and says whether the cache may use it; a folder it may not use gets
// nothing written into it, and the engine does not take a picture from it either.
struct CFolderCase
{
    const char* name;
    // Prepares the folder below cache (with "elsewhere" beside cache for links to point into);
    // false when the case cannot be made here (another owner needs root).
    std::function<bool(const QString& cache, const QString& elsewhere)> make;
    bool bUsed;
};

void PrintTo(const CFolderCase& c, std::ostream* out)
{
    *out << c.name;
}

bool MakeFolder(const QString& path, mode_t mode)
{
    return QDir().mkpath(path) && chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The holder "tavoro-jukebox" as the cache makes it, and the picture folder in it with mode.
bool MakeOwnFolders(const QString& cache, mode_t mode)
{
    return MakeFolder(cache + "/tavoro-jukebox", 0700) &&
           MakeFolder(cache + "/tavoro-jukebox/art", mode);
}

bool Link(const QString& target, const QString& link)
{
    return symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

class PictureFolderRuleTest : public ::testing::TestWithParam<CFolderCase>
{
};

TEST_P(PictureFolderRuleTest, TheFolderIsUsedOnlyWhenItIsOwnAndPrivate)
{
    QTemporaryDir home;
    const QString cache = home.filePath("cache");
    const QString elsewhere = home.filePath("elsewhere");
    ASSERT_TRUE(MakeFolder(cache, 0700));
    ASSERT_TRUE(MakeFolder(elsewhere, 0700));
    if (!GetParam().make(cache, elsewhere))
        GTEST_SKIP() << "this case needs root";
    const std::string folder = QFile::encodeName(cache + "/tavoro-jukebox/art").toStdString();
    const auto picture = Bytes(500, 7);

    const std::string path = Store(folder, picture);
    EXPECT_EQ(OpenPictureFolder(folder).IsOpen(), GetParam().bUsed);
    EXPECT_EQ(IsPrivateSongArtFolder(folder), GetParam().bUsed);
    if (GetParam().bUsed) {
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(Contents(path), AsBytes(picture));
        EXPECT_TRUE(IsSongArtPath(path, "/music/a.mp3", folder));
    } else {
        EXPECT_EQ(path, "");
        // Nothing was written through a link, nor into a folder that is not ours alone.
        EXPECT_TRUE(FilesIn(QFile::encodeName(elsewhere).toStdString()).isEmpty());
        EXPECT_TRUE(FilesIn(folder).isEmpty());
        EXPECT_FALSE(IsSongArtPath(folder + "/picture.png", "/music/a.mp3", folder));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PictureFolderRuleTest,
    ::testing::Values(
        CFolderCase{"MadeByTheCache", [](const QString&, const QString&) { return true; }, true},
        CFolderCase{
            "KeptFromEarlier",
            [](const QString& cache, const QString&) { return MakeOwnFolders(cache, 0700); }, true},
        CFolderCase{"ALinkToElsewhere",
                    [](const QString& cache, const QString& elsewhere) {
                        return MakeFolder(cache + "/tavoro-jukebox", 0700) &&
                               Link(elsewhere, cache + "/tavoro-jukebox/art");
                    },
                    false},
        CFolderCase{"HeldByALinkToElsewhere",
                    [](const QString& cache, const QString& elsewhere) {
                        return MakeFolder(elsewhere + "/art", 0700) &&
                               Link(elsewhere, cache + "/tavoro-jukebox");
                    },
                    false},
        CFolderCase{
            "WritableByOthers",
            [](const QString& cache, const QString&) { return MakeOwnFolders(cache, 0777); },
            false},
        CFolderCase{
            "WritableByTheGroup",
            [](const QString& cache, const QString&) { return MakeOwnFolders(cache, 0770); },
            false},
        CFolderCase{"HeldByAFolderWritableByOthers",
                    [](const QString& cache, const QString&) {
                        return MakeOwnFolders(cache, 0700) &&
                               MakeFolder(cache + "/tavoro-jukebox", 0777);
                    },
                    false},
        CFolderCase{"OwnedByAnotherUser",
                    [](const QString& cache, const QString&) {
                        const QString art = cache + "/tavoro-jukebox/art";
                        return geteuid() == 0 && MakeOwnFolders(cache, 0700) &&
                               chown(QFile::encodeName(art).constData(), 65534, 65534) == 0;
                    },
                    false},
        CFolderCase{"AFile",
                    [](const QString& cache, const QString&) {
                        QFile file(cache + "/tavoro-jukebox/art");
                        return MakeFolder(cache + "/tavoro-jukebox", 0700) &&
                               file.open(QIODevice::WriteOnly);
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture is taken as already there only when its bytes are: a file of its name and size with
// other bytes (a write cut off by a crash, a file put there) is replaced, and a link of its name
// is replaced by the picture, never written through.
TEST(PictureCacheTest, APictureIsReusedOnlyWhenItsBytesAreTheSame)
{
    QTemporaryDir home;
    const std::string folder = home.filePath("tavoro-jukebox/art").toStdString();
    const auto picture = Bytes(4000, 9);
    const std::string path = Store(folder, picture);
    ASSERT_FALSE(path.empty());

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4000, 'x'));
    file.close();
    EXPECT_EQ(Store(folder, picture), path);
    EXPECT_EQ(Contents(path), AsBytes(picture));

    const QString target = home.filePath("target");
    QFile targetFile(target);
    ASSERT_TRUE(targetFile.open(QIODevice::WriteOnly));
    targetFile.write(QByteArray(4000, 't'));
    targetFile.close();
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    ASSERT_TRUE(Link(target, QString::fromStdString(path)));
    EXPECT_EQ(Store(folder, picture), path);
    EXPECT_EQ(Contents(path), AsBytes(picture));
    EXPECT_FALSE(QFileInfo(QString::fromStdString(path)).isSymLink());
    EXPECT_EQ(Contents(QFile::encodeName(target).toStdString()), QByteArray(4000, 't'));
    EXPECT_EQ(FilesIn(folder).size(), 1);
}

TEST(PictureCacheTest, KindsOfPictureHaveTheirExtensions)
{
    EXPECT_EQ(PictureExtension("image/jpeg"), "jpg");
    EXPECT_EQ(PictureExtension("image/png"), "png");
    EXPECT_EQ(PictureExtension("image/gif"), "gif");
    EXPECT_EQ(PictureExtension("text/uri-list"), "");
    EXPECT_EQ(PictureExtension("-->"), "");
    EXPECT_EQ(PictureExtension(""), "");
}

} // namespace
