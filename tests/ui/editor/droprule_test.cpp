#include "ui/editor/droprule.h"
#include "ui/editor/playlistdlg.h"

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

TEST(CurrentSongAfterRemoval, KeepsNamingTheSameSong)
{
    struct Case
    {
        const char* name;
        int nCurrent;
        int nRemoved;
        bool bPowerOn;
        int nExpected;
    };
    const Case cases[] = {
        {"a song before the current one", 3, 1, false, 2},
        {"a song before the current one while on", 3, 1, true, 2},
        {"a song after the current one", 3, 5, true, 3},
        {"the current song while off: its successor becomes current", 3, 3, false, 3},
        {"the playing song: the next step reaches its successor", 3, 3, true, 2},
        {"the playing first song: -1, so the next step reaches its successor", 0, 0, true, -1},
        {"the current first song while off: its successor becomes current", 0, 0, false, 0},
        {"the playing last song", 3, 3, true, 2},
        {"a song after the first while the first plays", 0, 2, true, 0},
        {"after the first song was deleted, the next one too", -1, 0, true, -1},
        {"current past the end", 4, 2, true, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrentSongAfterRemoval(c.nCurrent, c.nRemoved, c.bPowerOn), c.nExpected)
            << c.name;
}
