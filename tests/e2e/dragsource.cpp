// A small drag source of the test's own, standing in for a file manager: a window titled
// "Drag source" that offers the files named on its command line as a text/uri-list when the
// mouse drags from it. It reports each state of the drag on its own line, so that a test can
// wait for it: "dragging", "accepted" (the window under the pointer takes the drop), and at the
// end "copied" or "ignored". It stays running (hidden) until it is ended: the program that took
// the drop may still be reading the data from it.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

void Report(const char* state)
{
    std::printf("%s\n", state);
    std::fflush(stdout);
}

class CDragSource final : public QWidget
{
public:
    explicit CDragSource(QList<QUrl> urls) : m_urls(std::move(urls))
    {
        setWindowTitle(QStringLiteral("Drag source"));
        setFixedSize(120, 120);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { m_pressedAt = event->position().toPoint(); }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - m_pressedAt).manhattanLength() <
                QApplication::startDragDistance())
            return;
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            if (action == Qt::CopyAction)
                Report("accepted");
        });
        Report("dragging");
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        Report(action == Qt::CopyAction ? "copied" : "ignored");
        hide();
    }

private:
    QList<QUrl> m_urls;
    QPoint m_pressedAt;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString& argument : QApplication::arguments().mid(1))
        urls << (argument.contains(QStringLiteral("://")) ? QUrl(argument)
                                                          : QUrl::fromLocalFile(argument));
    CDragSource source(urls);
    source.move(700, 500);
    source.show();
    return app.exec();
}
