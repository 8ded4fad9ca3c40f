/*
 * Runs DroppedRowPosition over a table of dragged row, target row and row count, expecting the
 * row's new position or nullopt when nothing moves.
 */
#include "ui/editor/droprule.h"

#include <gtest/gtest.h>

TEST(DropRule, WhereADraggedRowLands)
{
    struct Case
    {
        const char* name;
        int nSource;
        int nTarget;
        int nRows;
        std::optional<int> position;
    };
    // Taking the row out shifts those below it up, so a downward drop lands at target - 1: 1 onto
    // 3 gives 2, and 2 onto 3 gives 2 again, hence no move.
    const Case cases[] = {
        {"onto itself", 2, 2, 5, std::nullopt},
        {"onto the row just below it", 2, 3, 5, std::nullopt},
        {"up onto the row above", 2, 1, 5, 1},
        {"up to the top", 4, 0, 5, 0},
        {"down two rows lands one above the target", 1, 3, 5, 2},
        {"down onto the last row lands just above it", 0, 4, 5, 3},
        {"first row below the second", 0, 2, 3, 1},
        {"released over no row", 1, -1, 5, std::nullopt},
        {"no dragged row", -1, 2, 5, std::nullopt},
        {"target past the rows", 0, 5, 5, std::nullopt},
        {"source past the rows", 5, 0, 5, std::nullopt},
        {"a single row", 0, 0, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DroppedRowPosition(c.nSource, c.nTarget, c.nRows), c.position) << c.name;
}
