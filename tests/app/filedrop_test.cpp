/*
 * Sends made-up drag and drop events to a window with a CFileDropTarget on it and records each
 * list of paths the target's callback receives. The tests check which drags are taken and what is
 * handed over, without a real desktop drag.
 */
#include "app/filedrop.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

struct CDropWindow
{
    QWidget window;
    std::vector<Paths> drops;
    CDropWindow()
    {
        new CFileDropTarget(&window, [this](const Paths& paths) { drops.push_back(paths); });
    }

    // A drag onto the window the way the desktop delivers it; true when the window took it.
    bool Drag(QMimeData& data)
    {
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starting from ignored means that an accepted event afterwards was accepted by a handler.
        enter.ignore();
        QApplication::sendEvent(&window, &enter);
        // A window that refuses the enter event gets no drop, so a refused drag leaves the record
        // empty.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        return drop.isAccepted();
    }
};

} // namespace

TEST(FileDropTarget, TakesFilesAndHandsOverTheirPathsInOrder)
{
    CDropWindow target;
    EXPECT_TRUE(target.window.acceptDrops());
    QMimeData files;
    // The names are out of alphabetical order, so a sorted result would fail.
    files.setUrls({QUrl::fromLocalFile("/music/b song.mp3"), QUrl::fromLocalFile("/music/a.mp3"),
                   QUrl(QStringLiteral("https://example.org/c.mp3"))});

    ASSERT_TRUE(target.Drag(files));
    EXPECT_EQ(target.drops, (std::vector<Paths>{{"/music/b song.mp3", "/music/a.mp3", ""}}))
        << "a URL that is not a local file counts but names nothing";
}

TEST(FileDropTarget, LeavesADragWithoutFilesToTheWindow)
{
    CDropWindow target;
    QMimeData text;
    // This is plain text that only looks like a path; it carries no URL.
    text.setText(QStringLiteral("/music/a.mp3"));

    EXPECT_FALSE(target.Drag(text));
    EXPECT_TRUE(target.drops.empty());
}
