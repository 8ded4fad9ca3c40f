#include "library/songpaths.h"

#include "support/productname.h"

namespace {
constexpr std::size_t kExtensionLength = 4;

bool IsContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Length of the sequence a UTF-8 lead byte announces; 0 for a byte that leads none.
std::size_t SequenceLength(unsigned char c)
{
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// Where the character that ends at `end` begins. A well-formed UTF-8 sequence counts as one
// character, so a caption never ends in half a letter; any other byte counts on its own, which
// keeps names in a single-byte code page working too.
std::size_t CharacterStart(const std::string& text, std::size_t end)
{
    std::size_t start = end - 1;
    std::size_t nContinuations = 0;
    while (start > 0 && nContinuations < 3 &&
           IsContinuationByte(static_cast<unsigned char>(text[start]))) {
        --start;
        ++nContinuations;
    }
    if (nContinuations > 0 &&
        SequenceLength(static_cast<unsigned char>(text[start])) == nContinuations + 1)
        return start;
    return end - 1;
}
} // namespace

std::string TitleFromPath(const std::string& path)
{
    return std::string(TitleOfPath(path));
}

std::string_view TitleOfPath(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string UpperCaseAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool ContainsMp3(const std::string& upperText)
{
    return upperText.find("MP3") != std::string::npos;
}

std::string CaptionName(const std::string& titleOrPath)
{
    std::size_t end = titleOrPath.size();
    for (std::size_t i = 0; i < kExtensionLength; ++i) {
        if (end == 0)
            return std::string();
        end = CharacterStart(titleOrPath, end);
    }
    return titleOrPath.substr(0, end);
}

std::string SongCaption(const std::string& titleOrPath)
{
    return CaptionName(titleOrPath) + kSongCaptionSuffix;
}
