#include "library/filereplace.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#if defined(__unix__) || defined(__APPLE__)
#define TAVORO_POSIX_SAVE 1
#include "support/filedescriptor.h"
#include "support/wholetransfer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
#ifdef TAVORO_POSIX_SAVE
constexpr std::size_t kRandomLength = 6;

// Follows a chain of symbolic links to the file it ends at, which need not exist yet. A link's
// relative target counts from the link's own folder. Empty on a loop or an unreadable link.
std::string FollowLinks(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path current(path);
    for (int nHops = 0; nHops < 40; ++nHops) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current.string();
        std::string target(PATH_MAX, '\0');
        const ssize_t nLength = ::readlink(current.c_str(), target.data(), target.size());
        if (nLength < 0 || static_cast<std::size_t>(nLength) >= target.size())
            return {};
        target.resize(static_cast<std::size_t>(nLength));
        const fs::path next(target);
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    errno = ELOOP;
    return {};
}

std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

bool WriteAll(int fd, const std::string& bytes, off_t offset)
{
    return TransferWhole(bytes.size(), [&](std::size_t done) {
        return ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                        offset + static_cast<off_t>(done));
    });
}

bool ReadAll(int fd, std::string& bytes)
{
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// Permissions a new file gets: everyone may read and write, less what the umask takes away.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A save takes its temporary file's lock just after creating it: a file younger than this may be
// a live save between the two steps, and is left alone. A minute is far beyond that moment
// however loaded the machine; a killed save's file is removed by a later save.
constexpr std::time_t kStaleAfterSeconds = 60;

// A temporary file is stale when no save holds its lock and it is older than
// kStaleAfterSeconds: the save that made it was killed. Only files of this user with exactly
// the temporary files' name form are looked at.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::size_t nPrefix = std::strlen(kSaveTemporaryPrefix);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != nPrefix + kRandomLength ||
            name.compare(0, nPrefix, kSaveTemporaryPrefix))
            continue;
        const std::string path = folder + "/" + name;
        CFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info;
        if (!fd.IsOpen() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid() || std::time(nullptr) - info.st_mtime < kStaleAfterSeconds)
            continue;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// Creates the temporary file exclusively, readable and writable by its owner only, and holds
// its lock for as long as the descriptor is open.
int CreateTemporary(const std::string& folder, std::string& name)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 generator{std::random_device{}()};
    for (int nTry = 0; nTry < 100; ++nTry) {
        name = folder + "/" + kSaveTemporaryPrefix;
        for (std::size_t i = 0; i < kRandomLength; ++i)
            name += kLetters[generator() % (sizeof kLetters - 1)];
        const int fd =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Writes the new contents over the old ones in the file itself. On failure the old contents
// are written back, so that only a crash during the write can damage the file.
bool RewriteInPlace(const std::string& path, const std::string& bytes)
{
    CFileDescriptor fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (!fd.IsOpen() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::string oldBytes;
    if (!ReadAll(fd.Get(), oldBytes))
        return false;
    if (WriteAll(fd.Get(), bytes, 0) &&
        ::ftruncate(fd.Get(), static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd.Get()) == 0)
        return true;
    const int nError = errno;
    if (WriteAll(fd.Get(), oldBytes, 0))
        ::ftruncate(fd.Get(), static_cast<off_t>(oldBytes.size()));
    ::fsync(fd.Get());
    errno = nError;
    return false;
}

// Makes a rename durable: the folder's entry is synced. Some file systems cannot sync a
// folder; the rename has happened all the same, so that is not a failure of the save.
void SyncFolder(const std::string& folder)
{
    CFileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen())
        ::fsync(fd.Get());
}
#endif
} // namespace

#ifdef TAVORO_POSIX_SAVE
bool ReplaceFileContents(const std::string& path, const std::string& bytes)
{
    const std::string target = FollowLinks(path);
    if (target.empty())
        return false;
    const std::string folder = FolderOf(target);

    struct stat existing;
    const bool bExists = ::stat(target.c_str(), &existing) == 0;
    if (bExists && !S_ISREG(existing.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // A file the user may not write is not replaced through the folder: refused as a plain
    // write would refuse it (errno EACCES).
    if (bExists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    // A second name would keep the old contents after a rename: write through both.
    if (bExists && existing.st_nlink > 1)
        return RewriteInPlace(target, bytes);

    RemoveStaleTemporaries(folder);
    std::string temporary;
    CFileDescriptor fd(CreateTemporary(folder, temporary));
    if (!fd.IsOpen()) {
        // The folder takes no new file; a writable file can still be rewritten where it is.
        if (bExists && (errno == EACCES || errno == EPERM))
            return RewriteInPlace(target, bytes);
        return false;
    }
    auto abandon = [&temporary] {
        const int nError = errno;
        ::unlink(temporary.c_str());
        errno = nError;
        return false;
    };
    if (bExists) {
        const bool bOwnerKept = ::fchown(fd.Get(), existing.st_uid, existing.st_gid) == 0 ||
                                (existing.st_uid == ::geteuid() && existing.st_gid == ::getegid());
        if (!bOwnerKept) {
            ::unlink(temporary.c_str());
            return RewriteInPlace(target, bytes);
        }
    }
    const mode_t mode = bExists ? (existing.st_mode & 07777) : NewFileMode();
    if (!WriteAll(fd.Get(), bytes, 0) || ::fchmod(fd.Get(), mode) != 0 || ::fsync(fd.Get()) != 0)
        return abandon();
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return abandon();
    SyncFolder(folder);
    return true;
}
#else
bool ReplaceFileContents(const std::string& path, const std::string& bytes)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path temporary = target.parent_path() / kSaveTemporaryPrefix;
    temporary += std::to_string(std::random_device{}() % 1000000);
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec)
        fs::remove(temporary, ec);
    return !ec;
}
#endif
