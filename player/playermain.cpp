// tavoro-player: the jukebox's songs are decoded and its interface sounds played here, in a
// process of their own, so that a file that crashes, blocks or swells the decoder, or a sound
// server that does not answer, never takes the window with it. The jukebox starts it with its
// end of a socket pair as descriptor kPlayerSocketFd; it is of no use on its own.
#include "player/playerconfinement.h"
#include "player/playersession.h"
#include "protocol/playerprotocol.h"

int main(int argc, char** argv)
{
    if (const auto status = PreparePlayerProgram(argc, argv))
        return *status;
    return RunPlayerSession(kPlayerSocketFd);
}
