/*
 * Paints the backdrop in layers from back to front: wall, tiled floor, then either coloured beams
 * or a single spotlight, the mirror ball and, on lit frames, the sparkles. Everything sits at
 * fixed coordinates, so the painter has to be set up for that space beforehand. The frame number
 * picks colours and positions through tables and remainders; nothing is random or kept between
 * calls, so a frame always comes out the same.
 */
#include "tools/assetgen/dancestage.h"

#include <QPainterPath>

#include <cmath>

// Frames above 4 are not allowed: the beam and sparkle tables have four rows and are read at
// nFrame - 1. The painter comes back with its pen and brush changed.
void DrawStage(QPainter& painter, int nFrame)
{
    const bool bLit = nFrame > 0;
    QLinearGradient wall(0, 0, 0, 230);
    wall.setColorAt(0, bLit ? QColor(40, 8, 74) : QColor(10, 12, 30));
    wall.setColorAt(1, bLit ? QColor(12, 16, 70) : QColor(16, 20, 44));
    painter.fillRect(QRectF(0, 0, 160, 232), wall);

    // Floor tiles in perspective: four rows of six, getting smaller towards the back.
    static const QColor kTileColours[4] = {QColor(255, 60, 170), QColor(40, 220, 255),
                                           QColor(255, 220, 40), QColor(90, 240, 110)};
    // The gaps grow from 12 to 23 towards the viewer, and the first row starts where the wall's
    // rectangle ends.
    const double rows[5] = {232, 244, 258, 276, 299};
    for (int r = 0; r < 4; ++r) {
        const double topY = rows[r], bottomY = rows[r + 1];
        // The bottom spread of one row equals the top spread of the next, so the slanted edges
        // meet without a step.
        const double spreadTop = 1.0 + 0.12 * r, spreadBottom = 1.0 + 0.12 * (r + 1);
        for (int c = 0; c < 6; ++c) {
            // Column 3 is the middle line at x = 80. At spread 1 the floor runs from 80 - 84 = -4
            // to 164, a little past both sides, so no gap shows at the edges.
            auto x = [](double col, double spread) { return 80 + (col - 3) * 28 * spread; };
            QPainterPath tile;
            tile.moveTo(x(c, spreadTop), topY);
            tile.lineTo(x(c + 1, spreadTop), topY);
            tile.lineTo(x(c + 1, spreadBottom), bottomY);
            tile.lineTo(x(c, spreadBottom), bottomY);
            tile.closeSubpath();
            QColor colour;
            if (bLit) {
                // Adding the frame number flips the chequerboard, so lit and unlit tiles swap
                // places from one frame to the next.
                const bool bOn = (r + c + nFrame) % 2 == 0;
                colour = bOn ? kTileColours[(r * 3 + c + nFrame) % 4] : QColor(30, 20, 60);
            } else {
                colour = ((r + c) % 2 == 0) ? QColor(46, 46, 60) : QColor(30, 30, 42);
            }
            QLinearGradient shade(0, topY, 0, bottomY);
            shade.setColorAt(0, colour.darker(bLit ? 130 : 110));
            shade.setColorAt(1, colour);
            painter.setPen(QPen(QColor(8, 6, 20), 1.0));
            painter.setBrush(shade);
            painter.drawPath(tile);
        }
    }

    if (bLit) {
        // Beams from the ceiling, their colours turning with the frames.
        static const QColor kBeams[4] = {QColor(255, 70, 200), QColor(60, 220, 255),
                                         QColor(255, 230, 80), QColor(120, 255, 120)};
        const double sources[3] = {12, 80, 148};
        const double targets[4][3] = {{40, 120, 150}, {10, 70, 120}, {60, 40, 100}, {30, 150, 90}};
        for (int b = 0; b < 3; ++b) {
            // The three beams take neighbouring entries, so they never share a colour: frame 1
            // uses entries 1, 2 and 3, frame 2 uses 2, 3 and 0.
            const QColor colour = kBeams[(b + nFrame) % 4];
            const double target = targets[nFrame - 1][b];
            QPainterPath beam;
            beam.moveTo(sources[b] - 3, 0);
            beam.lineTo(sources[b] + 3, 0);
            // Each beam widens from 6 at the ceiling to 52 at y = 280, and its fading alpha lets
            // the wall and floor show through.
            beam.lineTo(target + 26, 280);
            beam.lineTo(target - 26, 280);
            beam.closeSubpath();
            QLinearGradient glow(0, 0, 0, 280);
            QColor top = colour, bottom = colour;
            top.setAlpha(120);
            bottom.setAlpha(20);
            glow.setColorAt(0, top);
            glow.setColorAt(1, bottom);
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawPath(beam);
        }
    } else {
        // One soft white spotlight on the dancer waiting for the music.
        QRadialGradient spot(QPointF(80, 270), 70);
        spot.setColorAt(0, QColor(255, 250, 230, 90));
        spot.setColorAt(1, QColor(255, 250, 230, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(spot);
        painter.drawEllipse(QPointF(80, 272), 70, 22);
        QPainterPath cone;
        cone.moveTo(70, 0);
        cone.lineTo(90, 0);
        cone.lineTo(130, 272);
        cone.lineTo(30, 272);
        cone.closeSubpath();
        QLinearGradient light(0, 0, 0, 272);
        light.setColorAt(0, QColor(255, 250, 230, 60));
        light.setColorAt(1, QColor(255, 250, 230, 18));
        // The pen is still switched off from the pool of light, so the cone gets no outline
        // either.
        painter.setBrush(light);
        painter.drawPath(cone);
    }

    // The mirror ball.
    const QPointF ball(80, 22);
    const double radius = 14;
    painter.setPen(QPen(QColor(140, 140, 150), 1.0));
    painter.drawLine(QPointF(80, 0), QPointF(80, 8));
    // The highlight sits up and to the left of the centre, which makes the disc look round.
    QRadialGradient metal(ball + QPointF(-4, -5), radius * 1.3);
    metal.setColorAt(0, bLit ? QColor(255, 255, 255) : QColor(150, 150, 160));
    metal.setColorAt(1, bLit ? QColor(120, 130, 170) : QColor(50, 52, 64));
    painter.setBrush(metal);
    painter.setPen(QPen(QColor(20, 20, 40), 1.0));
    painter.drawEllipse(ball, radius, radius);
    // The lines are drawn at full width even near the top and bottom, where the ball is much
    // narrower, so they need the clip. Without the matching restore the clip would stay on and cut
    // away the sparkles that follow.
    painter.save();
    QPainterPath clip;
    clip.addEllipse(ball, radius, radius);
    painter.setClipPath(clip);
    painter.setPen(QPen(QColor(30, 30, 60, 150), 0.8));
    for (int k = -3; k <= 3; ++k) {
        const double y = ball.y() + k * 4.2;
        painter.drawLine(QPointF(ball.x() - radius, y), QPointF(ball.x() + radius, y));
        painter.drawEllipse(QPointF(ball.x(), ball.y()), std::fabs(k * 4.2), radius);
    }
    painter.restore();

    if (bLit) {
        // Sparkles thrown by the ball, in new places on every frame.
        const QPointF sparkles[4][5] = {{{20, 60}, {130, 40}, {110, 110}, {40, 150}, {145, 180}},
                                        {{30, 30}, {150, 80}, {14, 120}, {120, 150}, {60, 70}},
                                        {{140, 20}, {18, 90}, {100, 60}, {146, 130}, {30, 190}},
                                        {{50, 40}, {120, 20}, {10, 170}, {150, 100}, {100, 200}}};
        // Each sparkle is a cross 8 long with a fainter, smaller diagonal one over it.
        for (const QPointF& p : sparkles[nFrame - 1]) {
            painter.setPen(QPen(QColor(255, 255, 255, 220), 1.2));
            painter.drawLine(p + QPointF(-4, 0), p + QPointF(4, 0));
            painter.drawLine(p + QPointF(0, -4), p + QPointF(0, 4));
            painter.setPen(QPen(QColor(255, 255, 255, 140), 1.0));
            painter.drawLine(p + QPointF(-2, -2), p + QPointF(2, 2));
            painter.drawLine(p + QPointF(2, -2), p + QPointF(-2, 2));
        }
    }
}
