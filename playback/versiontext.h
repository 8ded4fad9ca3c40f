#pragma once

#include <string_view>

// Compares two version texts as numbers, component by component ("6.1.5.130" equals
// "6.01.05.0130", "10.0.19041.1" comes after "6.01.05.0130"). The components are the runs of
// digits between dots; a component that goes on with other text ("16385 (build note)") ends
// the version there. When every shared component is equal, the text with fewer components
// comes first. Returns a negative number, zero or a positive number.
int CompareVersionText(std::string_view left, std::string_view right);

// True when installed compares equal to or after minimum.
bool IsVersionAtLeast(std::string_view installed, std::string_view minimum);
