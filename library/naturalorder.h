#pragma once

#include <string_view>

// Orders names as file managers show them: letters without regard to case, each run of digits
// by its numeric value ("Track 2" before "Track 10"), everything else by character. Names that
// are equal this way ("A.mp3" and "a.mp3", "01" and "1") are ordered by their bytes, so two
// different names never compare equal and the order is the same whatever order they came in.
// Names are UTF-8; a byte that is not part of a valid sequence counts as a character of its own.
int CompareNaturally(std::string_view a, std::string_view b);

inline bool NaturallyBefore(std::string_view a, std::string_view b)
{
    return CompareNaturally(a, b) < 0;
}
