#include "library/folderscan.h"

#include "library/naturalorder.h"
#include "library/songpaths.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {
bool HasMp3Extension(const std::string& name)
{
    constexpr std::size_t kLength = 4;
    return name.size() >= kLength && UpperCaseAscii(name.substr(name.size() - kLength)) == ".MP3";
}

// A song file: only a regular file (or a link to one) can be a song. A FIFO would block whoever
// opens it, and folders, sockets and devices never play. The test follows links without opening
// anything; a dangling link or a loop is skipped.
bool IsSongFile(const std::filesystem::path& path, const std::string& name)
{
    std::error_code typeError;
    return HasMp3Extension(name) && std::filesystem::is_regular_file(path, typeError);
}

// Natural order of two paths below the same folder, folder by folder.
bool PathNaturallyBefore(const std::vector<std::string>& left,
                         const std::vector<std::string>& right)
{
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        NaturallyBefore);
}
} // namespace

void ScanFolderForSongs(const std::string& folder, CSongList& list)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::absolute(fs::path(folder), ec).lexically_normal();
    if (ec)
        return;
    // An unreadable folder, or one that vanishes while it is read, simply yields fewer songs.
    std::vector<std::string> names;
    fs::directory_iterator it(base, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (IsSongFile(it->path(), name))
            names.push_back(std::move(name));
    }
    // The file system's own order is arbitrary (hash order on ext4): play in name order.
    std::sort(names.begin(), names.end(), NaturallyBefore);
    for (const std::string& name : names)
        list.AppendSong(name, (base / name).string());
}

void ScanMusicLibrary(const std::string& folder, CSongList& list)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::absolute(fs::path(folder), ec).lexically_normal();
    if (ec)
        return;
    // Each song as the names of its path below the folder.
    std::vector<std::vector<std::string>> songs;
    fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        std::string name = path.filename().string();
        std::error_code typeError;
        // The iterator does not follow links to folders; a hidden folder is not entered.
        if (it->is_directory(typeError) && !it->is_symlink(typeError)) {
            if (!name.empty() && name.front() == '.')
                it.disable_recursion_pending();
            continue;
        }
        if (!IsSongFile(path, name))
            continue;
        std::vector<std::string> names;
        for (const fs::path& part : path.lexically_relative(base))
            names.push_back(part.string());
        songs.push_back(std::move(names));
    }
    std::sort(songs.begin(), songs.end(), PathNaturallyBefore);
    for (const std::vector<std::string>& names : songs) {
        fs::path path = base;
        for (const std::string& part : names)
            path /= part;
        list.AppendSong(names.back(), path.string());
    }
}
