#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QWidget;

// Lets a window take files dropped from outside the program, as a file manager offers them
// (a text/uri-list): a drag that carries URLs is welcomed when it enters, and the drop hands
// the dropped paths (DroppedPaths) to the window. Any other drag is left to the window.
// Owned by the window it serves.
class CFileDropTarget final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CFileDropTarget)

public:
    using DropHandler = std::function<void(const std::vector<std::string>& paths)>;

    CFileDropTarget(QWidget* window, DropHandler onDrop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DropHandler m_onDrop;
};
