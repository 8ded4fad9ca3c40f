// A player program that breaks the rules, for the tests of the engine's bounds. It speaks the
// player protocol on its socket, as TAVORO_ROGUE says:
//   never-ready  takes the socket and never says it has started
//   flood        starts, answers a song's start, then sends "playing" for it without end
//   swell        starts, answers a song's start, takes 600 MiB (touching every page, as a
//                decoder that swells does) and answers every question with a moving position
// Each ends when the engine closes its socket (or kills it).
#include "player/playerconfinement.h"
#include "protocol/playerprotocol.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

CPlayerMessageReader g_reader;

// Waits for the engine's next command; ends the program when the socket closed.
CPlayerMessage NextCommand()
{
    for (;;) {
        if (const auto message = g_reader.Next())
            return *message;
        char bytes[4096];
        const ssize_t got = read(kPlayerSocketFd, bytes, sizeof bytes);
        if (got <= 0)
            std::exit(0);
        g_reader.Append(bytes, static_cast<std::size_t>(got));
    }
}

// Waits for the engine's first song.
CPlayerMessage FirstSong()
{
    for (;;) {
        const CPlayerMessage command = NextCommand();
        if (command.eType == EPlayerMessage::kPlay)
            return command;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto status = PreparePlayerProgram(argc, argv))
        return *status;
    const char* mode = std::getenv("TAVORO_ROGUE");
    if (mode && std::strcmp(mode, "swell") == 0) {
        SendPlayerMessage(kPlayerSocketFd, {EPlayerMessage::kReady, 0, {}});
        const CPlayerMessage play = FirstSong();
        SendPlayerMessage(kPlayerSocketFd, {EPlayerMessage::kStarted, play.nSerial, {}});
        constexpr std::size_t kSwell = std::size_t(600) << 20;
        const std::unique_ptr<char[]> swollen(new char[kSwell]);
        // Every page written through a volatile pointer, so none of it can be left out.
        volatile char* page = swollen.get();
        for (std::size_t i = 0; i < kSwell; i += 4096)
            page[i] = 1;
        std::int64_t positionNs = 0;
        for (;;) {
            const CPlayerMessage command = NextCommand();
            if (command.eType != EPlayerMessage::kQueryPosition)
                continue;
            CPositionReport report;
            report.nPositionNs = positionNs += 1000000000;
            report.nDurationNs = 600000000000;
            SendPlayerMessage(kPlayerSocketFd,
                              {EPlayerMessage::kPosition, command.nSerial, EncodePosition(report)});
        }
    }
    if (mode && std::strcmp(mode, "flood") == 0) {
        SendPlayerMessage(kPlayerSocketFd, {EPlayerMessage::kReady, 0, {}});
        const CPlayerMessage play = FirstSong();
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
