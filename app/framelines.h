#pragma once

#include <QColor>

class QFrame;
class QPainter;
class QRect;

// The lines of a frame one pixel wide, drawn so that every side shows at any screen scale.
//
// Qt's styles draw such a frame as lines of a pen one device pixel wide on the widget's edge.
// At a fractional scale a line can fall on a device pixel outside the widget's clip (whose edges
// are rounded to whole device pixels) or under the content, so a side goes missing; at twice the
// scale it covers half of the frame's width and the window behind shows through the other half.
// Filled as bands one pixel wide instead, the lines cover exactly the device pixels between the
// widget's edge and its content's edge, both rounded alike. Wider frames, which the jukebox's
// look does not have, are best left to the style: their lines have more than one colour a side.

// The colours of a frame's sides, as its style draws them at scale 1.
struct CFrameLineColours
{
    QColor top;
    QColor left;
    QColor bottom;
    QColor right;
};
CFrameLineColours StyleFrameLineColours(const QFrame& frame);

// Fills a frame around the inside of rect, each side a band nWidth pixels wide (in the painter's
// coordinates) in its colour. The top and left bands stop short of the far corners, which belong
// to the bottom and right bands, as a sunken panel's shadow and light meet. One pixel wide at
// scale 1, they cover the pixels the style's own lines cover.
void FillFrameLines(QPainter& painter, const QRect& rect, const CFrameLineColours& colours,
                    int nWidth = 1);

// How wide, in device pixels, a frame line one pixel wide is drawn at a screen's scale when its
// width must not depend on where the line falls: the scale rounded, and at least one pixel.
int FrameLineDevicePixels(qreal fRatio);
