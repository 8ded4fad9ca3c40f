#include "library/playlistfile.h"

#include "library/songpaths.h"

#include "library/filereplace.h"

#include <filesystem>
#include <fstream>

namespace {
constexpr char kEndOfData = 26; // Ctrl-Z

// Reads the whole file. False when it is not a regular file (a folder, a device that never
// ends, a pipe that would block), is larger than kMaxPlayListBytes, or cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) ||
        std::filesystem::file_size(path, ec) > kMaxPlayListBytes || ec)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string data;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked while reading too: the file may grow after it was looked at.
        if (data.size() > kMaxPlayListBytes)
            return false;
    }
    if (in.bad())
        return false;
    bytes = std::move(data);
    return true;
}

bool IsStorable(const std::string& path)
{
    return path.find_first_of(std::string("\n") + kEndOfData) == std::string::npos;
}

void AppendSongsFromLines(const std::vector<std::string>& lines, CSongList& list)
{
    for (const std::string& line : lines)
        list.AppendSong(TitleFromPath(line), line);
}
} // namespace

std::string EncodePlayList(const CSongList& list, std::vector<std::string>* unstorable)
{
    std::string bytes;
    auto writeLine = [&](const std::string& path) {
        if (!IsStorable(path)) {
            if (unstorable)
                unstorable->push_back(path);
            return;
        }
        bytes += path;
        bytes += "\r\n";
    };
    for (const CSongEntry& entry : list.SongsInPlayOrder())
        writeLine(entry.path);
    // Entries outside 0 to count-1 (an index left behind by a deletion not yet renumbered)
    // follow the others in list order, so no song is lost from the file.
    const auto nCount = list.SongCount();
    for (const CSongEntry& entry : list.Entries()) {
        if (entry.index < 0 || entry.index >= nCount)
            writeLine(entry.path);
    }
    return bytes;
}

std::vector<std::string> DecodePlayList(const std::string& bytes)
{
    const std::string::size_type nEnd = std::min(bytes.find(kEndOfData), bytes.size());
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < nEnd) {
        std::string::size_type newline = bytes.find('\n', start);
        if (newline == std::string::npos || newline > nEnd)
            newline = nEnd; // a last line without a newline still names a song
        std::string::size_type stop = newline;
        if (stop > start && bytes[stop - 1] == '\r')
            --stop;
        lines.emplace_back(bytes, start, stop - start);
        start = newline + 1;
    }
    return lines;
}

bool ReadPlayListFile(const std::string& path, CSongList& list)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    AppendSongsFromLines(DecodePlayList(bytes), list);
    return true;
}

bool ReplaceSongListFromFile(const std::string& path, CSongList& list)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    list.ClearSongList();
    AppendSongsFromLines(DecodePlayList(bytes), list);
    return true;
}

bool WritePlayListFile(const std::string& path, const CSongList& list,
                       std::vector<std::string>* unstorable)
{
    return ReplaceFileContents(path, EncodePlayList(list, unstorable));
}
