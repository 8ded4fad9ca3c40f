#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep; a broken one stops the run so libFuzzer keeps the input.
inline void Require(bool bHolds, const char* szProperty)
{
    if (bHolds)
        return;
    std::fprintf(stderr, "property broken: %s\n", szProperty);
    std::abort();
}
