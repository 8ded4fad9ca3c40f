#include "player/picturecache.h"

#include "protocol/songtags.h"
#include "support/wholetransfer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A picture's name: the SHA-256 of its bytes in hex, a dot, the extension. A temporary file
// left by a write that was cut off starts the same way and is dropped like a picture.
constexpr std::size_t kHashChars = 64;

bool IsPictureName(const std::string& name)
{
    if (name.size() <= kHashChars || name[kHashChars] != '.')
        return false;
    return std::all_of(name.begin(), name.begin() + kHashChars,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

struct CChecksumFree
{
    void operator()(GChecksum* checksum) const { g_checksum_free(checksum); }
};

std::string PictureName(const unsigned char* data, std::size_t size, const std::string& extension)
{
    const std::unique_ptr<GChecksum, CChecksumFree> checksum(g_checksum_new(G_CHECKSUM_SHA256));
    g_checksum_update(checksum.get(), data, static_cast<gssize>(size));
    return std::string(g_checksum_get_string(checksum.get())) + "." + extension;
}

struct CDirClose
{
    void operator()(DIR* dir) const { closedir(dir); }
};

struct CPictureFile
{
    std::string name;
    struct timespec used = {};
    std::size_t size = 0;
};

void DropLeastUsed(int folderFd, const std::string& kept, const CPictureCacheLimits& limits)
{
    // The listing reads its own descriptor of the folder, which closedir closes.
    const int listFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    const std::unique_ptr<DIR, CDirClose> dir(fdopendir(listFd));
    if (!dir) {
        close(listFd);
        return;
    }
    std::vector<CPictureFile> pictures;
    std::size_t total = 0;
    while (const struct dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        struct stat info = {};
        if (!IsPictureName(name) ||
            fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        const auto size = static_cast<std::size_t>(info.st_size);
        total += size;
        if (name != kept)
            pictures.push_back({name, info.st_mtim, size});
    }
    std::sort(pictures.begin(), pictures.end(), [](const CPictureFile& a, const CPictureFile& b) {
        return a.used.tv_sec != b.used.tv_sec ? a.used.tv_sec < b.used.tv_sec
                                              : a.used.tv_nsec < b.used.tv_nsec;
    });
    std::size_t count = pictures.size() + 1;
    for (const CPictureFile& picture : pictures) {
        if (count <= limits.nMaxPictures && total <= limits.nMaxFolderBytes)
            break;
        if (unlinkat(folderFd, picture.name.c_str(), 0) == 0) {
            --count;
            total -= picture.size;
        }
    }
}

// Whether the folder holds the picture already: a regular file of that name with these bytes.
// Counted as just used when it does.
bool HoldsPicture(int folderFd, const std::string& name, const unsigned char* data,
                  std::size_t size)
{
    // Non-blocking: nothing but a file is read, and a FIFO of that name must not hold the player.
    const CFileDescriptor file(
        openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info = {};
    if (!file.IsOpen() || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) != size)
        return false;
    unsigned char buffer[65536];
    std::size_t compared = 0;
    while (compared < size) {
        const std::size_t chunk = std::min(sizeof buffer, size - compared);
        if (!ReadWhole(file.Get(), buffer, chunk) ||
            std::memcmp(buffer, data + compared, chunk) != 0)
            return false;
        compared += chunk;
    }
    // Only its time of use changes, and the folder does not grow.
    futimens(file.Get(), nullptr);
    return true;
}

} // namespace

bool WriteFileInFolder(int folderFd, const std::string& name, const unsigned char* data,
                       std::size_t size)
{
    std::string temporary;
    CFileDescriptor file;
    for (int nTry = 0; nTry < 16 && !file.IsOpen(); ++nTry) {
        temporary = name + ".part" + std::to_string(g_random_int());
        file.Reset(openat(folderFd, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.IsOpen() && errno != EEXIST)
            return false;
    }
    if (!file.IsOpen())
        return false;
    const bool bWritten = WriteWhole(file.Get(), data, size) && close(file.Release()) == 0;
    if (!bWritten || renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) != 0) {
        unlinkat(folderFd, temporary.c_str(), 0);
        return false;
    }
    return true;
}

// Opens one of the jukebox's own folders inside parentFd, made first when missing; not open
// when it is not an own private folder (a link is not followed: opening it fails).
CFileDescriptor OpenOwnFolder(int parentFd, const char* name)
{
    if (mkdirat(parentFd, name, 0700) != 0 && errno != EEXIST)
        return CFileDescriptor();
    CFileDescriptor folder(openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info = {};
    if (!folder.IsOpen() || fstat(folder.Get(), &info) != 0 || !IsOwnPrivateFolder(info))
        return CFileDescriptor();
    return folder;
}

std::string PictureExtension(const std::string& mediaType)
{
    static const struct
    {
        const char* type;
        const char* extension;
    } kKinds[] = {{"image/jpeg", "jpg"},
                  {"image/png", "png"},
                  {"image/gif", "gif"},
                  {"image/bmp", "bmp"},
                  {"image/webp", "webp"}};
    for (const auto& kind : kKinds) {
        if (mediaType == kind.type)
            return kind.extension;
    }
    return {};
}

CFileDescriptor OpenOwnFolderAt(const std::string& folder)
{
    // The holder (the user's cache folder) is made as the user would have it.
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash + 1 == folder.size())
        return CFileDescriptor();
    const std::string above = slash == 0 ? "/" : folder.substr(0, slash);
    if (g_mkdir_with_parents(above.c_str(), 0700) != 0)
        return CFileDescriptor();
    const CFileDescriptor aboveFd(open(above.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!aboveFd.IsOpen())
        return CFileDescriptor();
    return OpenOwnFolder(aboveFd.Get(), folder.substr(slash + 1).c_str());
}

CFileDescriptor OpenPictureFolder(const std::string& folder)
{
    const std::size_t slash = folder.rfind('/');
    if (slash == 0 || slash == std::string::npos || slash + 1 == folder.size())
        return CFileDescriptor();
    const CFileDescriptor holderFd = OpenOwnFolderAt(folder.substr(0, slash));
    if (!holderFd.IsOpen())
        return CFileDescriptor();
    return OpenOwnFolder(holderFd.Get(), folder.substr(slash + 1).c_str());
}

std::string StoreSongPicture(const std::string& folder, const unsigned char* data, std::size_t size,
                             const std::string& extension, const CPictureCacheLimits& limits)
{
    if (folder.empty() || !data || size == 0 || size > limits.nMaxPictureBytes ||
        extension.empty() || extension.find('/') != std::string::npos)
        return {};
    const CFileDescriptor folderFd = OpenPictureFolder(folder);
    if (!folderFd.IsOpen())
        return {};
    const std::string name = PictureName(data, size, extension);
    const std::string path = folder + "/" + name;
    if (HoldsPicture(folderFd.Get(), name, data, size))
        return path;
    if (!WriteFileInFolder(folderFd.Get(), name, data, size))
        return {};
    DropLeastUsed(folderFd.Get(), name, limits);
    return path;
}
