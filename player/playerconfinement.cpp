#include "player/playerconfinement.h"

#include "player/sanitizedbuild.h"
#include "protocol/playerprotocol.h"

#include <gst/gst.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

// Closes every descriptor above the standard three but keep: those the jukebox inherited without
// close-on-exec from whatever started it, and passed on.
void CloseInheritedDescriptors(int keep)
{
    std::vector<int> open;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(dir)) {
            const int fd = std::atoi(entry->d_name);
            if (fd > 2 && fd != keep && fd != dirfd(dir))
                open.push_back(fd);
        }
        closedir(dir);
    } else {
        const long nMax = sysconf(_SC_OPEN_MAX);
        for (int fd = 3; fd < (nMax > 0 ? nMax : 1024); ++fd) {
            if (fd != keep)
                open.push_back(fd);
        }
    }
    for (const int fd : open)
        close(fd);
}

void SetLimit(int resource, rlim_t soft)
{
    rlimit limit = {};
    if (getrlimit(resource, &limit) != 0)
        return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? soft : std::min(soft, limit.rlim_max);
    setrlimit(resource, &limit);
}

} // namespace

std::optional<int> PreparePlayerProgram(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        // The version of the GStreamer the dynamic linker found; no plug-in is loaded for it.
        guint major = 0;
        guint minor = 0;
        guint micro = 0;
        guint nano = 0;
        gst_version(&major, &minor, &micro, &nano);
        std::printf("tavoro-player (GStreamer %u.%u.%u)\n", major, minor, micro);
        return 0;
    }
    struct stat status = {};
    if (argc > 1 || fstat(kPlayerSocketFd, &status) != 0 || !S_ISSOCK(status.st_mode)) {
        std::fprintf(stderr, "tavoro-player: started by tavoro-jukebox only\n");
        return 2;
    }
#ifdef __linux__
    // A player blocked in a file's open() never reads the socket again: it must not outlive
    // the jukebox.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    std::signal(SIGPIPE, SIG_IGN);
    CloseInheritedDescriptors(kPlayerSocketFd);
    // A player ended by a limit must not leave a core file in the music folder.
    SetLimit(RLIMIT_CORE, 0);
    // The sanitizers reserve terabytes of shadow memory: an address-space limit would stop the
    // sanitized build's player before it starts.
#ifndef TAVORO_SANITIZED_PLAYER
    SetLimit(RLIMIT_AS, static_cast<rlim_t>(kPlayerAddressSpaceBytes));
#endif
    RenewPlayerCpuAllowance();
    return std::nullopt;
}

void RenewPlayerCpuAllowance()
{
    rusage usage = {};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return;
    const rlim_t used = static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1;
    SetLimit(RLIMIT_CPU, used + kPlayerCpuSecondsPerRenewal);
}
