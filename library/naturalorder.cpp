#include "library/naturalorder.h"

#include <cstdint>

namespace {
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads one character at `pos` and moves past it. A malformed or truncated UTF-8 sequence
// yields its first byte alone, mapped above every real character so it still sorts somewhere
// fixed.
char32_t NextCharacter(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t nLength = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        nLength = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        nLength = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        nLength = 4;
        value = lead & 0x07;
    }
    bool bValid = nLength > 0 && pos + nLength <= text.size();
    for (std::size_t i = 1; bValid && i < nLength; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        bValid = (c & 0xC0) == 0x80;
        value = (value << 6) | (c & 0x3F);
    }
    if (!bValid) {
        ++pos;
        return 0x110000 + lead;
    }
    pos += nLength;
    return value;
}

// Lower case for the letters that have a simple one-to-one pair: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic. Other characters compare as they are.
char32_t FoldCase(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c < 0xC0)
        return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
        c != 0x17F) {
        // Pairs alternate upper, lower; the block shifts its parity at U+0139 and U+0178.
        const bool bOddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if ((c % 2 == 1) == bOddUpper)
            return c + 1;
        return c;
    }
    return c;
}

// Compares the digit runs starting at a[i] and b[j] by value and moves past them. Runs that
// differ only in leading zeros are equal here.
int CompareNumbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j)
{
    auto skipZeros = [](std::string_view text, std::size_t& pos) {
        while (pos < text.size() && text[pos] == '0')
            ++pos;
    };
    auto runEnd = [](std::string_view text, std::size_t pos) {
        while (pos < text.size() && IsDigit(text[pos]))
            ++pos;
        return pos;
    };
    skipZeros(a, i);
    skipZeros(b, j);
    const std::size_t endA = runEnd(a, i);
    const std::size_t endB = runEnd(b, j);
    // Without leading zeros, a longer run is a larger number.
    int result = 0;
    if (endA - i != endB - j)
        result = endA - i < endB - j ? -1 : 1;
    for (; result == 0 && i < endA; ++i, ++j) {
        if (a[i] != b[j])
            result = a[i] < b[j] ? -1 : 1;
    }
    i = endA;
    j = endB;
    return result;
}
} // namespace

int CompareNaturally(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            if (const int result = CompareNumbers(a, i, b, j); result != 0)
                return result;
            continue;
        }
        const char32_t ca = FoldCase(NextCharacter(a, i));
        const char32_t cb = FoldCase(NextCharacter(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1; // the shorter name first
    // Equal but for case or leading zeros: the bytes decide, so the order stays total.
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}
