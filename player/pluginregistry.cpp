#include "player/pluginregistry.h"

#include "player/picturecache.h"
#include "support/wholetransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <glib.h>

#include <cstdlib>
#include <vector>

namespace {

bool IsNamedByEnvironment()
{
    for (const char* variable : {"GST_REGISTRY_1_0", "GST_REGISTRY"}) {
        const char* value = std::getenv(variable);
        if (value && value[0] != '\0')
            return true;
    }
    return false;
}

// The whole of a regular file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    const CFileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info = {};
    if (!file.IsOpen() || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    return ReadWhole(file.Get(), bytes.data(), bytes.size());
}

} // namespace

std::string InstalledRegistrySeed(const std::string& programFolder)
{
    return programFolder + "/" TAVORO_REGISTRY_SEED_FROM_PROGRAMS;
}

std::string BuildTreeRegistrySeed(const std::string& programFolder)
{
    return programFolder + "/" + kRegistrySeedName;
}

std::string UseOwnPluginRegistry(const std::string& cacheFolder,
                                 const std::initializer_list<std::string>& seeds)
{
    if (IsNamedByEnvironment() || cacheFolder.empty())
        return {};
    const CFileDescriptor folder = OpenOwnFolderAt(cacheFolder);
    if (!folder.IsOpen())
        return {};
    // Named by the machine, as GStreamer names its own: a home folder shared by computers of
    // different kinds keeps one registry for each.
    struct utsname system = {};
    const std::string machine = uname(&system) == 0 ? system.machine : "unknown";
    const std::string name = "gstreamer-registry-" + machine + ".bin";
    struct stat info = {};
    if (fstatat(folder.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        // Anything but a file of this user's (a link, say) is left alone, and GStreamer keeps
        // its own registry.
        if (!S_ISREG(info.st_mode) || info.st_uid != geteuid())
            return {};
    } else {
        std::vector<unsigned char> bytes;
        for (const std::string& seed : seeds) {
            if (ReadWholeFile(seed, bytes)) {
                // Whole or not at all: two players starting at once each write their own.
                WriteFileInFolder(folder.Get(), name, bytes.data(), bytes.size());
                break;
            }
        }
        // Without a seed GStreamer makes the registry there itself, as it would its own.
    }
    const std::string path = cacheFolder + "/" + name;
    g_setenv("GST_REGISTRY_1_0", path.c_str(), TRUE);
    return path;
}
