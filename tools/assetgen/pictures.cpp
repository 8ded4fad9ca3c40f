/*
 * Paints the splash, the About box pictures, the record and the icon images. Each public function
 * makes its own image, opens a painter on it, layers the scene from back to front and ends the
 * painter before returning the image. Rays and stars come from local helpers, while the jukebox,
 * notes and title lettering are drawn by routines shared with other code. All but the icon use
 * fixed coordinates, with nScale passed on to the canvas; the icon is worked out from its pixel
 * size.
 */
#include "tools/assetgen/pictures.h"

#include "tools/assetgen/artcommon.h"

#include <QPainterPath>

#include <cmath>

namespace {

// Rays fanning out from a point, alternating two colours: the splash's starburst.
void DrawRays(QPainter& painter, const QRectF& area, QPointF centre, int nRays, QColor a, QColor b)
{
    // Long enough to pass the farthest corner from any centre inside the area: 320 by 240 has a
    // diagonal of 400, giving 480. The wedges are not clipped to the area, so what sticks out is
    // cut off by the image's edge alone.
    const double reach = std::hypot(area.width(), area.height()) * 1.2;
    for (int k = 0; k < nRays; ++k) {
        const double a0 = 2 * 3.14159265 * k / nRays;
        const double a1 = 2 * 3.14159265 * (k + 1) / nRays;
        QPainterPath ray;
        ray.moveTo(centre);
        ray.lineTo(centre + QPointF(std::cos(a0), std::sin(a0)) * reach);
        ray.lineTo(centre + QPointF(std::cos(a1), std::sin(a1)) * reach);
        ray.closeSubpath();
        painter.setPen(Qt::NoPen);
        // Colours alternate by index, so nRays should be even; with an odd number the last ray and
        // the first, which touch, would have the same colour.
        painter.setBrush(k % 2 == 0 ? a : b);
        painter.drawPath(ray);
    }
}

void DrawStar(QPainter& painter, QPointF c, double r, QColor colour)
{
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        // Ten corners 36 degrees apart, starting at -90 degrees, which points up because y grows
        // downwards. Even corners lie on the outer radius and odd ones at 0.42 of it, so a star of
        // radius 5 has its notches at 2.1.
        const double a = -3.14159265 / 2 + k * 3.14159265 / 5;
        const double rr = k % 2 == 0 ? r : r * 0.42;
        const QPointF p = c + QPointF(std::cos(a), std::sin(a)) * rr;
        if (k == 0)
            star.moveTo(p);
        else
            star.lineTo(p);
    }
    star.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(star);
}

QString SplashTitle(ESplashLanguage language)
{
    switch (language) {
    case ESplashLanguage::French:
        return QStringLiteral("Le Juke-box Tavoro");
    case ESplashLanguage::German:
        return QStringLiteral("Die Tavoro Jukebox");
    case ESplashLanguage::Spanish:
        return QStringLiteral("La Rocola Tavoro");
    case ESplashLanguage::Japanese:
        return QStringLiteral("タボロ・ジュークボックス");
    case ESplashLanguage::English:
        // English leaves the switch for the return below, which also serves any value that has no
        // case.
        break;
    }
    return QStringLiteral("The Tavoro Jukebox");
}

} // namespace

QImage DrawSplash(ESplashLanguage language, int nScale)
{
    QImage image = NewCanvas(QSize(320, 240), kDialogBlue, nScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, 320, 240);
    QRadialGradient sky(QPointF(160, 150), 220);
    sky.setColorAt(0, QColor(60, 40, 150));
    sky.setColorAt(1, QColor(8, 20, 70));
    painter.fillRect(area, sky);
    // The second colour is fully transparent, so every other ray is simply the sky showing
    // through. The centre is that of the sky's gradient and of the halo, so the light seems to
    // come from behind the jukebox.
    DrawRays(painter, area, QPointF(160, 150), 24, QColor(255, 255, 255, 26), QColor(0, 0, 0, 0));

    // Stage floor.
    QLinearGradient floor(0, 212, 0, 240);
    floor.setColorAt(0, QColor(20, 10, 50));
    floor.setColorAt(1, QColor(60, 20, 90));
    // Painted over the rays, which therefore stop at the floor's edge. The jukebox's rectangle
    // ends at y = 224, inside this strip, so it stands on the floor.
    painter.fillRect(QRectF(0, 214, 320, 26), floor);

    // The jukebox glows.
    QRadialGradient halo(QPointF(160, 150), 90);
    halo.setColorAt(0, QColor(255, 200, 80, 150));
    halo.setColorAt(1, QColor(255, 120, 40, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    // The gradient has faded to nothing at 90 units from the centre, so the ellipse shows no hard
    // rim.
    painter.drawEllipse(QPointF(160, 150), 100, 90);
    DrawJukebox(painter, QRectF(116, 74, 88, 150), 2);

    // Notes flying out to both sides.
    const struct
    {
        QPointF at;
        double size;
        QColor colour;
        bool pair;
    } notes[] = {{{70, 130}, 22, QColor(255, 90, 170), true},
                 {{42, 185}, 16, QColor(90, 230, 255), false},
                 {{92, 90}, 14, QColor(255, 230, 80), false},
                 {{240, 125}, 22, QColor(120, 255, 140), true},
                 {{272, 180}, 16, QColor(255, 160, 60), false},
                 {{226, 86}, 14, QColor(200, 140, 255), false}};
    for (const auto& n : notes) {
        // The same note in translucent dark, moved by 1.5 units, serves as a shadow and must come
        // before the coloured one.
        DrawNote(painter, n.at + QPointF(1.5, 1.5), n.size, QColor(0, 0, 30, 140), n.pair);
        DrawNote(painter, n.at, n.size, n.colour, n.pair);
    }
    DrawStar(painter, QPointF(30, 96), 5, QColor(255, 250, 200));
    DrawStar(painter, QPointF(292, 98), 5, QColor(255, 250, 200));
    DrawStar(painter, QPointF(126, 64), 3.5, QColor(255, 250, 200));
    DrawStar(painter, QPointF(200, 60), 3.5, QColor(255, 250, 200));

    // Title.
    QFont font = TitleFont(34);
    // Replaces the font before the fitting loop, so that the Japanese title is measured in the
    // font it is drawn with.
    if (language == ESplashLanguage::Japanese) {
        font = QFont(QStringLiteral("Droid Sans Fallback"));
        font.setPixelSize(28);
    }
    const QString title = SplashTitle(language);
    // Shrinks the title a pixel at a time until it fits 300 of the 320 units, or stops at 12 even
    // if it is still too wide. The font must be sized in pixels: pixelSize() is -1 for one sized
    // in points, and the loop would end at once.
    while (QFontMetricsF(font).horizontalAdvance(title) > 300 && font.pixelSize() > 12)
        font.setPixelSize(font.pixelSize() - 1);
    DrawTitleText(painter, QRectF(0, 4, 320, 52), font, title, QColor(255, 250, 190),
                  QColor(255, 170, 20), QColor(60, 10, 40), 2.6);
    painter.end();
    return image;
}

QImage DrawAboutJukebox(int nScale)
{
    QImage image = NewCanvas(QSize(83, 144), kDialogBlue, nScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 144);
    back.setColorAt(0, QColor(30, 40, 120));
    back.setColorAt(1, QColor(70, 20, 100));
    painter.fillRect(QRectF(0, 0, 83, 144), back);
    // The rays spread from a point a little above the halo's centre. Both lie on x = 41.5, the
    // middle of the canvas and of the jukebox's rectangle.
    DrawRays(painter, QRectF(0, 0, 83, 144), QPointF(41.5, 60), 16, QColor(255, 255, 255, 22),
             QColor(0, 0, 0, 0));
    QRadialGradient halo(QPointF(41.5, 70), 50);
    halo.setColorAt(0, QColor(255, 200, 80, 120));
    halo.setColorAt(1, QColor(255, 120, 40, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(QPointF(41.5, 70), 50, 60);
    DrawJukebox(painter, QRectF(12, 14, 59, 120), 2);
    DrawNote(painter, QPointF(10, 26), 11, QColor(255, 230, 80), false);
    DrawNote(painter, QPointF(66, 20), 11, QColor(120, 230, 255), false);
    painter.end();
    return image;
}

QImage DrawAboutLogo(int nScale)
{
    QImage image = NewCanvas(QSize(102, 36), kDialogBlue, nScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawNote(painter, QPointF(10, 27), 17, QColor(255, 90, 170), false);
    QFont font = TitleFont(25);
    // Unlike the splash title, this text is not measured or shrunk, so a longer name or a larger
    // font has to be checked against the 84 units of this rectangle.
    DrawTitleText(painter, QRectF(18, 1, 84, 34), font, QStringLiteral("Tavoro"),
                  QColor(255, 250, 190), QColor(255, 170, 20), QColor(40, 10, 40), 2.0);
    painter.end();
    return image;
}

QImage DrawAboutNotes(int nScale)
{
    QImage image = NewCanvas(QSize(76, 68), kDialogBlue, nScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A staff line sweeping through, with notes dancing on it.
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1.0));
    // One curve drawn three times, 5 units lower each time. The painter still has its default
    // empty brush, so the open curves are stroked and not filled; that would change if a brush
    // were set before this loop.
    for (int k = 0; k < 3; ++k) {
        QPainterPath staff;
        staff.moveTo(0, 42 + k * 5);
        staff.cubicTo(25, 30 + k * 5, 50, 58 + k * 5, 76, 40 + k * 5);
        painter.drawPath(staff);
    }
    DrawNote(painter, QPointF(13, 44), 20, QColor(255, 230, 80), false);
    DrawNote(painter, QPointF(34, 38), 22, QColor(255, 90, 170), true);
    DrawNote(painter, QPointF(56, 58), 14, QColor(90, 230, 255), false);
    DrawStar(painter, QPointF(64, 10), 5, QColor(255, 250, 200));
    DrawStar(painter, QPointF(8, 12), 3.5, QColor(255, 250, 200));
    painter.end();
    return image;
}

QImage DrawRecord(int nScale)
{
    QImage image = NewCanvas(QSize(90, 70), kDialogBlue, nScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Sleeve.
    QLinearGradient sleeve(0, 0, 0, 70);
    sleeve.setColorAt(0, QColor(255, 140, 40));
    sleeve.setColorAt(1, QColor(200, 40, 90));
    painter.setPen(QPen(QColor(40, 10, 20), 1.0));
    painter.setBrush(sleeve);
    painter.drawRect(QRectF(4, 5, 52, 60));
    DrawNote(painter, QPointF(22, 50), 20, QColor(255, 240, 200), true);
    // The record sliding out.
    const QPointF c(58, 35);
    // The record reaches from x = 29 to 87 and is painted after the sleeve, so it covers the
    // sleeve's right part and stays inside the 90-unit canvas.
    QRadialGradient vinyl(c, 30);
    vinyl.setColorAt(0, QColor(40, 40, 48));
    vinyl.setColorAt(1, QColor(10, 10, 14));
    painter.setBrush(vinyl);
    painter.drawEllipse(c, 29, 29);
    // Without this the groove rings would be filled discs, each hiding the vinyl below it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(80, 80, 96), 0.6));
    // Gives rings at 14, 17, 20, 23 and 26: clear of the label, whose radius is 10, and of the rim
    // at 29.
    for (int r = 14; r < 29; r += 3)
        painter.drawEllipse(c, r, r);
    painter.setPen(QPen(QColor(255, 255, 255, 70), 2.0));
    // A glint from 30 to 70 degrees, at the upper right; Qt takes the angles in sixteenths of a
    // degree.
    painter.drawArc(QRectF(c.x() - 24, c.y() - 24, 48, 48), 30 * 16, 40 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 160, 255));
    painter.drawEllipse(c, 10, 10);
    painter.setBrush(QColor(255, 230, 80));
    painter.drawEllipse(c, 4, 4);
    painter.setBrush(QColor(10, 10, 14));
    painter.drawEllipse(c, 1.3, 1.3);
    painter.end();
    return image;
}

// Takes real pixels and no scale factor. nSize must be positive, since an image of size 0 is null
// and cannot be painted on.
QImage DrawIconImage(int nSize)
{
    QImage image(nSize, nSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the ground must be cleared before anything is
    // blended onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = nSize;
    // Size 16 gets the simplified jukebox, 32 the middle level, and 48 and above the full one.
    const int detail = nSize >= 48 ? 2 : nSize >= 32 ? 1 : 0;
    // Margins of 0.19 on both sides centre the jukebox and leave room for its base, which is
    // slightly wider than the rectangle.
    DrawJukebox(painter, QRectF(s * 0.19, s * 0.03, s * 0.62, s * 0.95), detail);
    if (nSize >= 32)
        DrawNote(painter, QPointF(s * 0.12, s * 0.3), s * 0.22, QColor(255, 90, 170), false);
    painter.end();
    return image;
}
