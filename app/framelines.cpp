#include "app/framelines.h"

#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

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

void FillFrameLines(QPainter& painter, const QRect& rect, const CFrameLineColours& colours,
                    int nWidth)
{
    const int t = nWidth;
    if (t < 1 || rect.width() < 2 * t || rect.height() < 2 * t)
        return;
    // Whole rectangles, without a pen: a filled rectangle's edges round to the same device
    // pixels as the widgets' own edges.
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    painter.fillRect(QRect(x, y, w - t, t), colours.top);
    painter.fillRect(QRect(x, y + t, t, h - 2 * t), colours.left);
    painter.fillRect(QRect(x, y + h - t, w, t), colours.bottom);
    painter.fillRect(QRect(x + w - t, y, t, h - t), colours.right);
}

int FrameLineDevicePixels(qreal fRatio)
{
    return std::max(1, qRound(fRatio));
}
