/*
 * Turns a window's drag and drop events into one callback with the dropped paths, by filtering
 * them ahead of the window's own handlers.
 */
#include "app/filedrop.h"

#include "app/pathtext.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QWidget>

#include <utility>

CFileDropTarget::CFileDropTarget(QWidget* window, DropHandler onDrop)
    : QObject(window), m_onDrop(std::move(onDrop))
{
    // Without this Qt sends the widget no drag or drop events, and the filter would have nothing
    // to act on.
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool CFileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DragEnter) {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (!CarriesUrls(enter->mimeData()))
            return false;
        enter->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (m_onDrop)
            m_onDrop(DroppedPaths(drop->mimeData()));
        drop->acceptProposedAction();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
