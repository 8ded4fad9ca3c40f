// Dropped text/uri-list text: any bytes give one path (or nothing) per URL without a fault,
// and a local file's URL gives back the file's path byte for byte, whatever its bytes.
#include "app/pathtext.h"
#include "fuzz/fuzzcheck.h"

#include <QByteArray>
#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
const QString kUriList = QStringLiteral("text/uri-list");

std::vector<std::string> PathsOfDrop(const QByteArray& text)
{
    QMimeData data;
    data.setData(kUriList, text);
    return DroppedPaths(&data);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const std::string& path : PathsOfDrop(bytes))
        Require(path.empty() || path.front() == '/', "a dropped local path is absolute");

    // The same bytes as the name of a file: "/" + bytes, without the NUL no path can hold.
    std::string path = "/";
    for (char c : bytes)
        if (c != '\0')
            path += c;
    const QByteArray url = "file://" + QByteArray::fromStdString(path).toPercentEncoding("/");
    const std::vector<std::string> paths = PathsOfDrop(url + "\r\n");
    Require(paths.size() == 1 && paths.front() == path,
            "a file URL gives back its path byte for byte");
    return 0;
}
