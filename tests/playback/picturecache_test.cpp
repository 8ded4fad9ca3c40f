#include "player/picturecache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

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
