#include "player/picturecache.h"

#include "player/gsthandle.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include <algorithm>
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

void DropLeastUsed(const std::string& folder, const std::string& kept,
                   const CPictureCacheLimits& limits)
{
    const std::unique_ptr<DIR, CDirClose> dir(opendir(folder.c_str()));
    if (!dir)
        return;
    std::vector<CPictureFile> pictures;
    std::size_t total = 0;
    while (const struct dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        struct stat info = {};
        if (!IsPictureName(name) ||
            fstatat(dirfd(dir.get()), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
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
        if (unlinkat(dirfd(dir.get()), picture.name.c_str(), 0) == 0) {
            --count;
            total -= picture.size;
        }
    }
}

} // namespace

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

std::string StoreSongPicture(const std::string& folder, const unsigned char* data, std::size_t size,
                             const std::string& extension, const CPictureCacheLimits& limits)
{
    if (folder.empty() || !data || size == 0 || size > limits.nMaxPictureBytes ||
        extension.empty() || extension.find('/') != std::string::npos)
        return {};
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
        return {};
    const std::string name = PictureName(data, size, extension);
    const std::string path = folder + "/" + name;
    struct stat info = {};
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::size_t>(info.st_size) == size) {
        // Written for an earlier song: only its time of use changes, and the folder does not
        // grow.
        utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
        return path;
    }
    // Written beside and renamed into place, so a reader never sees half a picture.
    GError* rawError = nullptr;
    const bool bWritten = g_file_set_contents_full(
        path.c_str(), reinterpret_cast<const gchar*>(data), static_cast<gssize>(size),
        G_FILE_SET_CONTENTS_CONSISTENT, 0600, &rawError);
    const CGErrorPtr error(rawError);
    if (!bWritten)
        return {};
    DropLeastUsed(folder, name, limits);
    return path;
}
