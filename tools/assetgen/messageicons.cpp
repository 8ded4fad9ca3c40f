/*
 * Draws the message box icons on a transparent canvas. The entry function picks a routine by kind;
 * that routine has a shared helper paint the shaded body from a disc or triangle path, then puts
 * its mark on top. Coordinates are fixed numbers in a 32-unit square whatever the scale, and the
 * marks are centred on x = 15.5 like the bodies.
 */
#include "tools/assetgen/messageicons.h"

#include "tools/assetgen/artcommon.h"

#include <QPainterPath>

namespace {

// The sign's body: filled with a gradient from the light colour at the top to the darker one at
// the bottom, outlined in the darkest, over a soft shadow a little below it.
void DrawBody(QPainter& painter, const QPainterPath& body, QColor light, QColor dark,
              QColor outline)
{
    // The shadow goes first so that the body covers all of it but a rim at the lower right.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 48));
    painter.drawPath(body.translated(0.6, 1.1));
    const QRectF box = body.boundingRect();
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    painter.setBrush(fill);
    painter.setPen(QPen(outline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(body);
    // A gloss over the upper half, as the button skins have.
    QLinearGradient gloss(box.topLeft(), QPointF(box.left(), box.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    // The gloss is a plain rectangle, so the clip gives it the body's shape. Clipping has to be
    // switched off afterwards, as it would otherwise stay on for the mark.
    painter.setClipPath(body);
    painter.drawRect(QRectF(box.left(), box.top(), box.width(), box.height() / 2));
    painter.setClipping(false);
}

QPainterPath Disc()
{
    QPainterPath disc;
    disc.addEllipse(QRectF(2.5, 2.5, 26, 26));
    return disc;
}

// A round-cornered triangle standing on its base.
QPainterPath Triangle()
{
    const QPointF top(15.5, 3), right(29.5, 27.5), left(1.5, 27.5);
    QPainterPath path;
    // Each corner is a curve with the true corner as its control point, so the outline passes just
    // inside it: the top one peaks at y = 3.6, not 3.
    path.moveTo(top + QPointF(-1.6, 1.2));
    path.quadTo(top, top + QPointF(1.6, 1.2));
    path.lineTo(right + QPointF(-0.4, -2.2));
    path.quadTo(right, right + QPointF(-2.4, 0));
    path.lineTo(left + QPointF(2.4, 0));
    path.quadTo(left, left + QPointF(0.4, -2.2));
    path.closeSubpath();
    return path;
}

void DrawInformation(QPainter& painter)
{
    DrawBody(painter, Disc(), QColor(104, 170, 245), QColor(28, 88, 190), QColor(16, 56, 130));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(15.5, 9.5), 2.2, 2.2);
    painter.drawRoundedRect(QRectF(13.5, 13, 4, 11), 1.2, 1.2);
}

void DrawWarning(QPainter& painter)
{
    DrawBody(painter, Triangle(), QColor(255, 218, 80), QColor(238, 156, 20), QColor(150, 92, 0));
    const QColor mark(48, 32, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    // The bar tapers from 3.8 wide to 2 and ends at y = 20; the dot starts at 21.5, leaving a gap
    // that keeps the two apart.
    QPainterPath bar;
    bar.moveTo(13.6, 10.5);
    bar.lineTo(17.4, 10.5);
    bar.lineTo(16.5, 20);
    bar.lineTo(14.5, 20);
    bar.closeSubpath();
    painter.drawPath(bar);
    painter.drawEllipse(QPointF(15.5, 23.4), 1.9, 1.9);
}

void DrawError(QPainter& painter)
{
    DrawBody(painter, Disc(), QColor(246, 104, 92), QColor(190, 28, 28), QColor(120, 10, 10));
    // Round caps carry the strokes 1.8 beyond their end points, still well inside the disc.
    painter.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10.5, 10.5), QPointF(20.5, 20.5));
    painter.drawLine(QPointF(20.5, 10.5), QPointF(10.5, 20.5));
}

} // namespace

QImage DrawMessageIcon(EMessageIconArt art, int nScale)
{
    QImage image = NewCanvas(QSize(kMessageIconSize, kMessageIconSize), Qt::transparent, nScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // There is no default case: a value outside the enum leaves the canvas transparent.
    switch (art) {
    case EMessageIconArt::Information:
        DrawInformation(painter);
        break;
    case EMessageIconArt::Warning:
        DrawWarning(painter);
        break;
    case EMessageIconArt::Error:
        DrawError(painter);
        break;
    }
    painter.end();
    return image;
}
