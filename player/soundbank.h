#pragma once

#include <cstddef>
#include <string_view>

// The jukebox's interface sounds ("CLICK", "TURNON", ...), WAVE files compiled into the player
// program, which plays them: the window's process names a sound and never handles its bytes.
struct CInterfaceSound
{
    const char* szName; // upper case, without ".wav"
    const unsigned char* pData;
    std::size_t nSize;
};

// Every sound, sorted by name (made by the build from resources/sounds/).
extern const CInterfaceSound kInterfaceSounds[];
extern const std::size_t kInterfaceSoundCount;

// The sound of that name in any letter case; null for a name the bank does not hold.
const CInterfaceSound* FindInterfaceSound(std::string_view name);
