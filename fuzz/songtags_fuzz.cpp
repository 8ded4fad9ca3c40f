// The song tags a player reports, as the jukebox reads them, and the cleaning of tag text, on any
// bytes (the first byte chooses the cleaning's limit): a text read is valid UTF-8 within the
// limit and stays as it is when cleaned again, a picture path is absolute, and tags read once
// read back the same after being written again.
#include "fuzz/fuzzcheck.h"
#include "protocol/songtags.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool IsKeptText(const std::string& text, std::size_t maxBytes)
{
    return text.size() <= maxBytes && CleanTagText(text, maxBytes) == text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t maxBytes = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::string clean = CleanTagText(bytes, maxBytes);
    Require(IsKeptText(clean, maxBytes), "cleaned text is valid, within its limit, and final");
    // Cleaning only replaces and cuts: what it kept of a clean text is that text's start.
    const std::string whole = CleanTagText(bytes, bytes.size() * 3);
    Require(whole.compare(0, clean.size(), clean) == 0, "a shorter limit cuts the same text");
    if (whole == bytes)
        Require(bytes.compare(0, clean.size(), clean) == 0, "clean text is kept as it is");

    CSongTags tags;
    if (!DecodeSongTags(bytes, tags)) {
        Require(tags == CSongTags(), "a text that is refused leaves the tags alone");
        return 0;
    }
    for (const std::string* text : {&tags.title, &tags.album})
        Require(IsKeptText(*text, kMaxTagTextBytes), "a tag text read is clean");
    Require(tags.artists.size() <= kMaxArtists, "no more artists than kept");
    for (const std::string& artist : tags.artists)
        Require(IsKeptText(artist, kMaxTagTextBytes), "an artist read is clean");
    Require(tags.artPath.empty() ||
                (tags.artPath.front() == '/' && tags.artPath.size() <= kMaxArtPathBytes &&
                 tags.artPath.find('\0') == std::string::npos),
            "a picture path read is absolute and whole");
    CSongTags again;
    Require(DecodeSongTags(EncodeSongTags(tags), again) && again == tags,
            "read(write(read(x))) == read(x)");
    return 0;
}
