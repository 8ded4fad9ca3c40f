#pragma once

#include <cstdint>

// Field widths in bits, each with the mask that sign-extends a field of that width: its sign
// bit and every bit above it, -2^(width-1). Widths ascend; the last is the whole integer.
struct FieldWidthPair
{
    int nWidth;
    std::int32_t nMask;
};

struct FieldWidthTable
{
    FieldWidthPair pairs[4];
};

extern const FieldWidthTable g_fieldWidths8;
extern const FieldWidthTable g_fieldWidths16;
extern const FieldWidthTable g_fieldWidths32;
extern const FieldWidthTable g_fieldWidths32Alt;
