/*
 * Checks four field-width tables against widths written out here, and each pair's mask in two
 * ways: by its value, and by or-ing it into a raw field.
 */
#include "support/fieldwidths.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct TableCase
{
    const char* name;
    const FieldWidthTable& table;
    int nTypeWidth;
    int widths[4];
};

TEST(FieldWidthTableTest, EveryMaskSignExtendsAFieldOfItsWidth)
{
    const TableCase cases[] = {
        {"g_fieldWidths8", g_fieldWidths8, 8, {2, 4, 6, 8}},
        {"g_fieldWidths16", g_fieldWidths16, 16, {5, 8, 13, 16}},
        {"g_fieldWidths32", g_fieldWidths32, 32, {6, 11, 21, 32}},
        {"g_fieldWidths32Alt", g_fieldWidths32Alt, 32, {2, 13, 21, 32}},
    };
    for (const TableCase& c : cases) {
        for (int i = 0; i < 4; ++i) {
            const FieldWidthPair& pair = c.table.pairs[i];
            EXPECT_EQ(pair.nWidth, c.widths[i]) << c.name << " pair " << i;
            // Width 5 gives -(1 << 4) = -16: the low four bits are clear and all higher ones set.
            // The shift is done in 64 bits because width 32 needs 2^31, which a 32-bit int cannot
            // hold.
            const std::int64_t expected = -(std::int64_t{1} << (pair.nWidth - 1));
            EXPECT_EQ(pair.nMask, expected) << c.name << " width " << pair.nWidth;

            // The mask really sign-extends: the field's most negative value, -2^(width-1),
            // read as raw bits and or-ed with the mask, gives the value back.
            const auto rawField = static_cast<std::uint32_t>(1u << (pair.nWidth - 1));
            const auto extended =
                static_cast<std::int32_t>(rawField | static_cast<std::uint32_t>(pair.nMask));
            EXPECT_EQ(extended, expected) << c.name << " width " << pair.nWidth;
        }
        // The last pair spans the whole type.
        EXPECT_EQ(c.table.pairs[3].nWidth, c.nTypeWidth) << c.name;
    }
}

} // namespace
