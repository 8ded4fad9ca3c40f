#pragma once

#include <climits>
#include <string>

#include <unistd.h>

// The folder of the running program, from the system's own link to it (no Qt: the jukebox asks
// before its application object exists, and the player has none); empty when it cannot be read.
inline std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        return {};
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.find_last_of('/'));
}
