/*
 * Orders version texts by cutting each into runs of digits and comparing the runs pairwise from
 * the left; the first difference decides, and the number of runs counts only when no pair differs.
 */
#include "playback/versiontext.h"

#include <cctype>
#include <vector>

namespace {

bool IsDigit(char c)
{
    // std::isdigit is undefined for a negative char, which a non-ASCII byte may be.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The numeric components, each as its digits without leading zeros, so that numbers of any
// length compare without overflow.
std::vector<std::string_view> SplitComponents(std::string_view text)
{
    std::vector<std::string_view> components;
    std::size_t pos = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        std::size_t end = pos;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        std::size_t first = pos;
        // Stops before the last digit, so "000" becomes "0", not an empty component.
        while (first + 1 < end && text[first] == '0')
            ++first;
        components.push_back(text.substr(first, end - first));
        if (end + 1 >= text.size() || text[end] != '.')
            break;
        pos = end + 1;
    }
    return components;
}

int CompareNumber(std::string_view left, std::string_view right)
{
    // Without leading zeros the longer number is the larger: "10" follows "9", which comparing
    // characters would reverse.
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    return left.compare(right);
}

} // namespace

int CompareVersionText(std::string_view left, std::string_view right)
{
    const std::vector<std::string_view> leftParts = SplitComponents(left);
    const std::vector<std::string_view> rightParts = SplitComponents(right);
    for (std::size_t i = 0; i < leftParts.size() && i < rightParts.size(); ++i) {
        if (const int order = CompareNumber(leftParts[i], rightParts[i]); order != 0)
            return order < 0 ? -1 : 1;
    }
    // A text that starts with no digit has no components: it equals an empty text and precedes
    // "0".
    if (leftParts.size() == rightParts.size())
        return 0;
    return leftParts.size() < rightParts.size() ? -1 : 1;
}

bool IsVersionAtLeast(std::string_view installed, std::string_view minimum)
{
    return CompareVersionText(installed, minimum) >= 0;
}
