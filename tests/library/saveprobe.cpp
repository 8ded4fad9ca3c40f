// Saves a play list of N songs to the given file and exits 0 on success, 1 on failure: a
// process of its own, so that a test can watch its system calls or kill it in the middle.
#include "library/playlistfile.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    CSongList list;
    const int nSongs = std::atoi(argv[2]);
    for (int i = 0; i < nSongs; ++i)
        list.AppendSong("song.mp3", "/music/" + std::string(100, 'n') + std::to_string(i));
    return WritePlayListFile(argv[1], list) ? 0 : 1;
}
