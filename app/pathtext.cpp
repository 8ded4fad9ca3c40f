/*
 * Converts between path bytes, the text that windows show and file URLs, and turns a drag's URL
 * list into paths. DroppedPaths cuts the list into lines and hands each URL to PathOfFileUrl,
 * which checks the scheme and host before PercentDecoded restores the bytes. FileUrlOfPath goes
 * the other way. Paths stay in std::string so that nothing re-encodes them; PathToText and
 * TextToPath are the crossings to and from QString.
 */
#include "app/pathtext.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <string_view>

namespace {
const QString kUriList = QStringLiteral("text/uri-list");

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Folds the letters A to Z of text but not those of prefix, so prefix must be given in lower case:
// "FILE:" matches "file:", but nothing matches a prefix "File:".
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        char c = text[k];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[k])
            return false;
    }
    return true;
}

// "%XX" becomes the byte XX itself: a file manager escapes every byte of a name that is not a
// plain URL character, whatever encoding the name is in.
std::string PercentDecoded(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        // An escape needs two hex digits after the "%": "%4A" gives 4 * 16 + 10 = 74, the letter
        // J. A "%" without them, as in "50%" or "%zz", is copied as it stands.
        if (text[k] == '%' && k + 2 < text.size() && HexDigitValue(text[k + 1]) >= 0 &&
            HexDigitValue(text[k + 2]) >= 0) {
            bytes +=
                static_cast<char>(HexDigitValue(text[k + 1]) * 16 + HexDigitValue(text[k + 2]));
            k += 2;
        } else {
            bytes += text[k];
        }
    }
    return bytes;
}

} // namespace

QString OneLineText(const QString& text)
{
    const QChar kReturnSymbol(0x21B5);
    QString line = text;
    // CR LF must go first, or its two characters would each become a symbol.
    line.replace(QStringLiteral("\r\n"), kReturnSymbol);
    line.replace(QLatin1Char('\n'), kReturnSymbol);
    line.replace(QLatin1Char('\r'), kReturnSymbol);
    return line;
}

std::string PathOfFileUrl(std::string_view url)
{
    if (!StartsWithIgnoringCase(url, "file:"))
        return {};
    std::string_view rest = url.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            return {};
        const std::string_view host = rest.substr(0, slash);
        // The size test turns the prefix match into a match of the whole host, so a longer name
        // that begins with "localhost" is refused.
        if (!host.empty() && !(host.size() == 9 && StartsWithIgnoringCase(host, "localhost")))
            return {};
        rest.remove_prefix(slash);
    }
    // A query or a fragment is not part of the name; a name's own "?" and "#" come escaped.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.empty() || rest.front() != '/')
        return {};
    std::string path = PercentDecoded(rest);
    // "%00" decodes to a NUL, at which C file calls would end the name and so open a different
    // path.
    if (path.find('\0') != std::string::npos)
        return {};
    return path;
}

std::string FileUrlOfPath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        // Where char is signed, a byte such as 0xE9 is negative and would index kHex out of range;
        // as unsigned it gives "%E9".
        const auto byte = static_cast<unsigned char>(c);
        const bool bPlain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                            c == '~' || c == '/';
        if (bPlain) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xf];
        }
    }
    return url;
}

namespace {

bool IsBlank(char c)
{
    // CR counts as blank because the list is split at LF alone, which leaves the CR of a CR LF on
    // the line.
    return c == ' ' || c == '\t' || c == '\r';
}
} // namespace

QString PathToText(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string TextToPath(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

bool CarriesUrls(const QMimeData* data)
{
    return data && data->hasUrls();
}

std::vector<std::string> DroppedPaths(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (!data)
        return paths;
    if (!data->hasFormat(kUriList)) {
        for (const QUrl& url : data->urls())
            paths.push_back(url.isLocalFile() ? TextToPath(url.toLocalFile()) : std::string());
        return paths;
    }
    // The list's own bytes, not QUrl: a QUrl holds text, and a name that is not UTF-8 would
    // come out of it changed.
    const QByteArray list = data->data(kUriList);
    const std::string_view text(list.constData(), static_cast<std::size_t>(list.size()));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // When the last line has no LF, end is the size of the text, so start passes it and the
        // loop ends.
        start = end + 1;
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && IsBlank(line.back()))
            line.remove_suffix(1);
        // Blank lines and "#" comments add no entry, unlike a URL that is not a local file, which
        // adds an empty path.
        if (line.empty() || line.front() == '#')
            continue;
        paths.push_back(PathOfFileUrl(line));
    }
    return paths;
}
