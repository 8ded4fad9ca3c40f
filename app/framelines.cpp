#include "app/framelines.h"

#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

CFrameLineColours StyleFrameLineColours(const QFrame& frame)
{
    // The style draws the frame's shape on a small square at scale 1, with the frame's palette
    // and state; the middle of each side is that side's colour.
    const int nSide = 8;
    QImage probe(nSide, nSide, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QStyleOptionFrame option;
    option.initFrom(&frame);
    option.rect = probe.rect();
    option.frameShape = frame.frameShape();
    option.lineWidth = frame.lineWidth();
    option.midLineWidth = frame.midLineWidth();
    if (frame.frameShadow() == QFrame::Sunken)
        option.state |= QStyle::State_Sunken;
    else if (frame.frameShadow() == QFrame::Raised)
        option.state |= QStyle::State_Raised;
    {
        QPainter painter(&probe);
        frame.style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, &frame);
    }
    const int nMiddle = nSide / 2;
    return {probe.pixelColor(nMiddle, 0), probe.pixelColor(0, nMiddle),
            probe.pixelColor(nMiddle, nSide - 1), probe.pixelColor(nSide - 1, nMiddle)};
}

void FillFrameLines(QPainter& painter, const QRect& rect, const CFrameLineColours& colours)
{
    if (rect.width() < 2 || rect.height() < 2)
        return;
    // Whole rectangles, without a pen: a filled rectangle's edges round to the same device
    // pixels as the widgets' own edges.
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    painter.fillRect(QRect(x, y, w - 1, 1), colours.top);
    painter.fillRect(QRect(x, y + 1, 1, h - 2), colours.left);
    painter.fillRect(QRect(x, y + h - 1, w, 1), colours.bottom);
    painter.fillRect(QRect(x + w - 1, y, 1, h - 1), colours.right);
}
