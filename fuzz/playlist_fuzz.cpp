// The play-list decoder on any bytes: every song it reads survives a save and a second reading
// unchanged and in its place.
#include "fuzz/fuzzcheck.h"
#include "library/playlistfile.h"
#include "library/songpaths.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = DecodePlayList(bytes);
    for (const std::string& line : lines)
        Require(line.find('\n') == std::string::npos && line.find('\x1a') == std::string::npos,
                "a decoded song holds no line break and no end-of-data byte");
    Require(lines.size() <=
                static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1,
            "no more songs than lines");

    CSongList list;
    for (const std::string& line : lines)
        list.AppendSong(TitleFromPath(line), line);
    Require(DecodePlayList(EncodePlayList(list)) == lines,
            "decode(encode(decode(x))) == decode(x)");
    return 0;
}
