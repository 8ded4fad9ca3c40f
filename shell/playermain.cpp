// tavoro-player: the jukebox's songs are decoded here, in a process of their own, so that a file
// that crashes or blocks the decoder never takes the window with it. The jukebox starts it with
// its end of a socket pair as descriptor 3; it is of no use on its own.
#include "playback/playerprotocol.h"
#include "playback/playersession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#ifdef __linux__
#include <sys/prctl.h>
#endif

int main()
{
    struct stat status = {};
    if (fstat(kPlayerSocketFd, &status) != 0 || !S_ISSOCK(status.st_mode)) {
        std::fprintf(stderr, "tavoro-player: started by tavoro-jukebox only\n");
        return 2;
    }
#ifdef __linux__
    // A player blocked in a file's open() never reads the socket again: it must not outlive
    // the jukebox.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    std::signal(SIGPIPE, SIG_IGN);
    return RunPlayerSession(kPlayerSocketFd);
}
