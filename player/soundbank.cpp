/*
 * Finds a sound by a linear scan of the bank's table, after raising the asked name to upper case
 * to match its entries.
 */
#include "player/soundbank.h"

#include <cctype>
#include <string>

const CInterfaceSound* FindInterfaceSound(std::string_view name)
{
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::size_t i = 0; i < kInterfaceSoundCount; ++i) {
        if (upper == kInterfaceSounds[i].szName)
            return &kInterfaceSounds[i];
    }
    return nullptr;
}
