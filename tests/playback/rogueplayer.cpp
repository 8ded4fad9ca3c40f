// A player program that breaks the rules, for the tests of the engine's bounds. It speaks the
// player protocol on its socket, as TAVORO_ROGUE says:
//   never-ready  takes the socket and never says it has started
//   flood        starts, answers a song's start, then sends "playing" for it without end
// Either way it ends when the engine closes its socket (or kills it).
#include "playback/playerconfinement.h"
#include "playback/playerprotocol.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Waits for the engine's first command; empty when the socket closed.
CPlayerMessage FirstCommand()
{
    CPlayerMessageReader reader;
    for (;;) {
        char bytes[4096];
        const ssize_t got = read(kPlayerSocketFd, bytes, sizeof bytes);
        if (got <= 0)
            std::exit(0);
        reader.Append(bytes, static_cast<std::size_t>(got));
        if (const auto message = reader.Next())
            return *message;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto status = PreparePlayerProgram(argc, argv))
        return *status;
    const char* mode = std::getenv("TAVORO_ROGUE");
    if (mode && std::strcmp(mode, "flood") == 0) {
        SendPlayerMessage(kPlayerSocketFd, {EPlayerMessage::kReady, 0, {}});
        const CPlayerMessage play = FirstCommand();
        SendPlayerMessage(kPlayerSocketFd, {EPlayerMessage::kStarted, play.nSerial, {}});
        const CPlayerMessage playing{EPlayerMessage::kPlaying, play.nSerial, {}};
        while (SendPlayerMessage(kPlayerSocketFd, playing)) {
        }
        return 0;
    }
    // Never ready: reads nothing, and ends only when the socket closes.
    pollfd watched = {kPlayerSocketFd, POLLRDHUP, 0};
    while (poll(&watched, 1, -1) <= 0 || !(watched.revents & (POLLRDHUP | POLLHUP))) {
    }
    return 0;
}
