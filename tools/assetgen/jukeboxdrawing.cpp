/*
 * Paints a jukebox into a rectangle the caller chooses, working from the large shapes to the
 * small. Later parts cover the edges of earlier ones, so the drawing order matters. Positions and
 * sizes are mostly fractions of the rectangle's width and height, which lets one routine serve a
 * small icon as well as a large picture, while nDetail decides which fine parts are worth drawing.
 * Cabinet, light tubes and dome share one helper that builds their arched outline.
 */
#include "tools/assetgen/artcommon.h"
#include "tools/assetgen/pictures.h"

#include <QPainterPath>

#include <cmath>

namespace {

// The half circle takes up width / 2 of the height, so the rectangle must be at least that tall;
// in a flatter one the sides would run back upwards from the arc's ends.
QPainterPath ArchShape(const QRectF& r)
{
    // A rectangle whose top is a half circle: the classic jukebox cabinet.
    const double radius = r.width() / 2;
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + radius);
    // Qt counts angles counter-clockwise from three o'clock, so 180 is the left end and a sweep of
    // -180 goes clockwise over the top to the right side.
    path.arcTo(QRectF(r.left(), r.top(), r.width(), 2 * radius), 180, -180);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

} // namespace

void DrawJukebox(QPainter& painter, const QRectF& rect, int nDetail)
{
    // Pen, brush and render hints change many times below; the matching restore at the end gives
    // the caller its painter back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = rect.width(), h = rect.height();
    // Outlines grow with the width but never get thinner than 0.8: a width of 88 gives about 1.26,
    // while a width of 10 would give 0.14 and is raised to 0.8.
    const double line = std::max(0.8, w / 70.0);
    const QColor outline(30, 12, 8);

    // Cabinet: polished wood.
    const QRectF cabinet(rect.left(), rect.top(), w, h * 0.94);
    QLinearGradient wood(cabinet.left(), 0, cabinet.right(), 0);
    wood.setColorAt(0, QColor(110, 44, 14));
    wood.setColorAt(0.25, QColor(186, 92, 34));
    wood.setColorAt(0.5, QColor(150, 66, 22));
    wood.setColorAt(0.8, QColor(186, 92, 34));
    wood.setColorAt(1, QColor(96, 36, 10));
    painter.setPen(QPen(outline, line));
    painter.setBrush(wood);
    painter.drawPath(ArchShape(cabinet));

    // The rainbow arch of light tubes.
    const double band = w * 0.06;
    const QColor rainbow[5] = {QColor(255, 50, 50), QColor(255, 150, 20), QColor(255, 230, 40),
                               QColor(40, 210, 90), QColor(40, 150, 255)};
    // The smallest drawing has room for three bands and takes the middle colours, entries 1 to 3.
    const int nBands = nDetail == 0 ? 3 : 5;
    for (int k = 0; k < nBands; ++k) {
        // Arches are filled whole from the outside in, so each smaller one leaves a strip of the
        // last showing. Top and sides move in by the same inset, which keeps the half circles
        // concentric and the strips evenly wide.
        const double inset = w * 0.05 + k * band;
        const QRectF r = cabinet.adjusted(inset, inset, -inset, -h * 0.42);
        QPainterPath arch = ArchShape(r);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rainbow[nDetail == 0 ? k + 1 : k]);
        painter.drawPath(arch);
    }
    // Highlight on the tubes.
    if (nDetail > 0) {
        const double inset = w * 0.05 + band * 0.3;
        const QRectF r = cabinet.adjusted(inset, inset, -inset, -h * 0.42);
        painter.setPen(QPen(QColor(255, 255, 255, 120), std::max(0.6, band * 0.25)));
        painter.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc runs from 100 to 170 degrees, the upper
        // left. The square rectangle makes it follow the tubes' half circle.
        painter.drawArc(QRectF(r.left(), r.top(), r.width(), r.width()), 100 * 16, 70 * 16);
    }

    // The glass dome with a record on the turntable.
    const double inner = w * 0.05 + nBands * band;
    // Starts where the innermost band ends: with five bands the inset is 0.35 of the width,
    // leaving a dome 0.3 wide; with three it is 0.23, leaving 0.54.
    const QRectF window = cabinet.adjusted(inner, inner, -inner, -h * 0.46);
    QLinearGradient glass(0, window.top(), 0, window.bottom());
    glass.setColorAt(0, QColor(40, 20, 70));
    glass.setColorAt(1, QColor(90, 40, 120));
    painter.setPen(QPen(outline, line * 0.8));
    painter.setBrush(glass);
    painter.drawPath(ArchShape(window));
    if (nDetail > 0) {
        const QPointF centre(window.center().x(), window.bottom() - window.height() * 0.3);
        const double rr = window.width() * 0.36;
        painter.setBrush(QColor(16, 16, 20));
        painter.setPen(QPen(QColor(70, 70, 80), line * 0.5));
        // Squashed to 0.45 of its width so the disc looks tilted; the label below uses nearly the
        // same ratio, 0.16 to 0.35.
        painter.drawEllipse(centre, rr, rr * 0.45);
        painter.setBrush(QColor(230, 40, 40));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre, rr * 0.35, rr * 0.16);
        // A faint reflection, drawn after the record so that the glass seems to lie in front of
        // it.
        painter.setBrush(QColor(255, 255, 255, 60));
        painter.drawEllipse(QRectF(window.left() + window.width() * 0.15,
                                   window.top() + window.height() * 0.12, window.width() * 0.25,
                                   window.height() * 0.35));
    }

    // Selector panel: cream with rows of title cards and chrome buttons.
    const QRectF panel(cabinet.left() + w * 0.14, cabinet.top() + h * 0.56, w * 0.72, h * 0.12);
    painter.setPen(QPen(outline, line * 0.8));
    painter.setBrush(QColor(250, 238, 200));
    painter.drawRoundedRect(panel, w * 0.03, w * 0.03);
    if (nDetail > 1) {
        painter.setPen(QPen(QColor(150, 110, 80), std::max(0.5, line * 0.5)));
        for (int row = 0; row < 3; ++row) {
            const double y = panel.top() + panel.height() * (0.25 + 0.25 * row);
            painter.drawLine(QPointF(panel.left() + panel.width() * 0.1, y),
                             QPointF(panel.right() - panel.width() * 0.1, y));
        }
    }

    // Speaker grille with a golden lattice.
    const QRectF grille(cabinet.left() + w * 0.14, cabinet.top() + h * 0.71, w * 0.72, h * 0.17);
    painter.setPen(QPen(outline, line * 0.8));
    painter.setBrush(QColor(50, 20, 16));
    painter.drawRoundedRect(grille, w * 0.04, w * 0.04);
    if (nDetail > 0) {
        painter.save();
        // The clip keeps the lattice off the grille's outline; the inner save and restore lift it
        // again before the side tubes are drawn.
        painter.setClipRect(grille.adjusted(1, 1, -1, -1));
        painter.setPen(QPen(QColor(230, 180, 60), std::max(0.6, line * 0.7)));
        const double step = std::max(3.0, grille.width() / 7);
        // Starts one grille height to the left, because each line moves that far sideways on its
        // way across; otherwise the left part would lack half its diagonals.
        for (double x = grille.left() - grille.height(); x < grille.right(); x += step) {
            painter.drawLine(QPointF(x, grille.bottom()),
                             QPointF(x + grille.height(), grille.top()));
            painter.drawLine(QPointF(x, grille.top()),
                             QPointF(x + grille.height(), grille.bottom()));
        }
        painter.restore();
    }

    // Bubble tubes down the sides.
    for (int side = 0; side < 2; ++side) {
        // The right tube mirrors the left: its own width, 0.07, comes off as well as the margin of
        // 0.03.
        const double x =
            side == 0 ? cabinet.left() + w * 0.03 : cabinet.right() - w * 0.03 - w * 0.07;
        const QRectF tube(x, cabinet.top() + h * 0.5, w * 0.07, h * 0.4);
        QLinearGradient light(0, tube.top(), 0, tube.bottom());
        light.setColorAt(0, QColor(255, 230, 60));
        light.setColorAt(0.5, QColor(255, 90, 40));
        light.setColorAt(1, QColor(200, 30, 120));
        painter.setPen(QPen(outline, line * 0.6));
        painter.setBrush(light);
        painter.drawRoundedRect(tube, tube.width() / 2, tube.width() / 2);
        if (nDetail > 1) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 170));
            for (int b = 0; b < 4; ++b)
                painter.drawEllipse(
                    QPointF(tube.center().x(), tube.top() + tube.height() * (0.2 + 0.2 * b)),
                    tube.width() * 0.2, tube.width() * 0.2);
        }
    }

    // Chrome base.
    const QRectF base(rect.left() - w * 0.02, rect.top() + h * 0.92, w * 1.04, h * 0.08);
    QLinearGradient chrome(0, base.top(), 0, base.bottom());
    chrome.setColorAt(0, QColor(250, 250, 255));
    chrome.setColorAt(0.5, QColor(150, 156, 170));
    chrome.setColorAt(1, QColor(90, 94, 110));
    painter.setPen(QPen(outline, line * 0.8));
    painter.setBrush(chrome);
    // Drawn last and from 0.92 of the height, it hides the cabinet's lower edge at 0.94. It juts
    // out of the given rectangle by 0.02 of the width on both sides, so callers need a little room
    // there.
    painter.drawRoundedRect(base, w * 0.02, w * 0.02);
    painter.restore();
}
