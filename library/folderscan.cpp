#include "library/folderscan.h"

#include "library/songpaths.h"

#include <filesystem>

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
    fs::directory_iterator it(base, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (HasMp3Extension(name))
            list.AppendSong(name, (base / name).string());
    }
}
