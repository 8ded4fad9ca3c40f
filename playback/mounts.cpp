#include "playback/mounts.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// A mount point as mountinfo writes it: space, tab, line break and backslash as \ and three
// octal digits.
std::string Unescape(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                            (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

// Whether mount point holds path: it is "/", the path itself, or a folder above it.
bool Holds(const std::string& mountPoint, const std::string& path)
{
    if (mountPoint == "/")
        return true;
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

std::string ReadWhole(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

std::string MountPointOf(const std::string& path, const std::string& mountInfo)
{
    if (path.empty() || path.front() != '/')
        return {};
    std::string best;
    std::istringstream lines(mountInfo);
    std::string line;
    while (std::getline(lines, line)) {
        // mount id, parent id, major:minor, root, mount point, ...
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        if (!(fields >> id >> parent >> device >> root >> point))
            continue;
        point = Unescape(point);
        if (!point.empty() && point.front() == '/' && Holds(point, path) &&
            point.size() >= best.size())
            best = point;
    }
    return best;
}

std::string ReadMountInfo()
{
    return ReadWhole("/proc/self/mountinfo");
}
