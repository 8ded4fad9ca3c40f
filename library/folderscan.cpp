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
        if (!HasMp3Extension(name))
            continue;
        // Only a regular file (or a link to one) can be a song: a FIFO would block whoever
        // opens it, and folders, sockets and devices never play. The test follows links
        // without opening anything; a dangling link or a loop is skipped.
        std::error_code typeError;
        if (fs::is_regular_file(it->path(), typeError))
            names.push_back(std::move(name));
    }
    // The file system's own order is arbitrary (hash order on ext4): play in name order.
    std::sort(names.begin(), names.end(), NaturallyBefore);
    for (const std::string& name : names)
        list.AppendSong(name, (base / name).string());
}
