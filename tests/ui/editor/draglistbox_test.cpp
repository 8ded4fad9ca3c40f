#include "ui/editor/draglistbox.h"

#include <gtest/gtest.h>

#include <memory>

// The list empties its model while its base classes are destroyed; nothing of the list itself
// may run then (the sanitized build reports a member access in a destroyed object).
TEST(DragListBox, DestroyedWithRowsRunsNoCodeOfItsOwn)
{
    auto list = std::make_unique<CDragListBox>();
    list->addItem(QStringLiteral("a rather long title of a song.mp3"));
    list->addItem(QStringLiteral("b.mp3"));
    ASSERT_GT(list->WidestText(), 0);
    list.reset();
    SUCCEED();
}

TEST(DragListBox, ClearingForgetsTheWidestText)
{
    CDragListBox list;
    list.addItem(QStringLiteral("a rather long title of a song.mp3"));
    list.clear();
    EXPECT_EQ(list.WidestText(), 0);
    list.addItem(QStringLiteral("b.mp3"));
    EXPECT_GT(list.WidestText(), 0);
}
