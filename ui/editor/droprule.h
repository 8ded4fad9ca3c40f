#pragma once

#include <optional>

// Where a row dragged from row nSource and released over row nTarget lands, counted after the
// dragged row has been taken out; nothing when the row stays where it is. A row released on
// itself or on the row just below it would land on its own place, and a release over no row
// (-1) moves nothing.
std::optional<int> DroppedRowPosition(int nSource, int nTarget, int nRows);
