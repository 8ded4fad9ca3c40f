#include "library/playlistfile.h"

#include "library/boundedwork.h"
#include "library/filereplace.h"
#include "library/songpaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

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
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec)
        data.reserve(static_cast<std::size_t>(size));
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

bool IsStorable(std::string_view path)
{
    return path.find_first_of(std::string("\n") + kEndOfData) == std::string::npos;
}

// Calls visit with each line of the play list, without its line end, as a view into bytes.
template <typename Visit> void ForEachPlayListLine(std::string_view bytes, Visit visit)
{
    const std::string_view::size_type nEnd = std::min(bytes.find(kEndOfData), bytes.size());
    std::string_view::size_type start = 0;
    while (start < nEnd) {
        std::string_view::size_type newline = bytes.find('\n', start);
        if (newline == std::string_view::npos || newline > nEnd)
            newline = nEnd; // a last line without a newline still names a song
        std::string_view::size_type stop = newline;
        if (stop > start && bytes[stop - 1] == '\r')
            --stop;
        visit(bytes.substr(start, stop - start));
        start = newline + 1;
    }
}

// Appends an entry for each line as it is found: no list of lines is built first.
void AppendSongsFromBytes(std::string_view bytes, CSongList& list)
{
    std::size_t nLines = 0;
    ForEachPlayListLine(bytes, [&nLines](std::string_view) { ++nLines; });
    list.ReserveSongs(static_cast<std::size_t>(list.SongCount()) + nLines);
    ForEachPlayListLine(
        bytes, [&list](std::string_view line) { list.AppendSong(TitleOfPath(line), line); });
}
} // namespace

std::string EncodePlayList(const CSongList& list, std::vector<std::string>* unstorable)
{
    std::string bytes;
    auto writeLine = [&](std::string_view path) {
        if (!IsStorable(path)) {
            if (unstorable)
                unstorable->emplace_back(path);
            return;
        }
        bytes += path;
        bytes += "\r\n";
    };
    for (const CSongEntry& entry : list.SongsInPlayOrder())
        writeLine(entry.Path());
    // Entries outside 0 to count-1 (an index left behind by a deletion not yet renumbered)
    // follow the others in list order, so no song is lost from the file.
    const auto nCount = list.SongCount();
    for (const CSongEntry& entry : list.Entries()) {
        if (entry.index < 0 || entry.index >= nCount)
            writeLine(entry.Path());
    }
    return bytes;
}

std::vector<std::string> DecodePlayList(const std::string& bytes)
{
    std::vector<std::string> lines;
    ForEachPlayListLine(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

bool ReadPlayListFile(const std::string& path, CSongList& list)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    AppendSongsFromBytes(bytes, list);
    return true;
}

bool ReplaceSongListFromFile(const std::string& path, CSongList& list)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    list.ClearSongList();
    AppendSongsFromBytes(bytes, list);
    return true;
}

bool ReplaceSongListFromFileWithin(const std::string& path, CSongList& list,
                                   std::chrono::milliseconds bound)
{
    const std::optional<std::optional<std::string>> read = RunWithin(bound, [path] {
        std::string bytes;
        return ReadFileBytes(path, bytes) ? std::optional<std::string>(std::move(bytes))
                                          : std::nullopt;
    });
    if (!read || !*read)
        return false;
    list.ClearSongList();
    AppendSongsFromBytes(**read, list);
    return true;
}

bool WritePlayListFile(const std::string& path, const CSongList& list,
                       std::vector<std::string>* unstorable)
{
    return ReplaceFileContents(path, EncodePlayList(list, unstorable));
}

EPlayListWrite WritePlayListFileWithin(const std::string& path, const CSongList& list,
                                       std::vector<std::string>* unstorable,
                                       std::chrono::milliseconds bound)
{
    const std::optional<bool> written =
        RunWithin(bound, [path, bytes = EncodePlayList(list, unstorable)] {
            return ReplaceFileContents(path, bytes);
        });
    if (!written)
        return EPlayListWrite::kNoAnswer;
    return *written ? EPlayListWrite::kWritten : EPlayListWrite::kFailed;
}
