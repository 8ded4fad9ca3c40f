/*
 * Paints the push-button and web-link pictures with QPainter, in layers from back to front. For a
 * button the state is first turned into flags and measures; then the focus glow, the metal ring,
 * the coloured face and its light or shadow are laid over one another, and the symbol and caption
 * go on top, so moving a layer changes what covers what. One set of measures serves heights below
 * 30 and another the rest. The scale factor is handed to the canvas and appears nowhere else, so
 * coordinates stay in unscaled units. No call leaves anything behind for the next.
 */
#include "tools/assetgen/buttonskins.h"

#include "tools/assetgen/artcommon.h"

#include <QPainterPath>

#include <cmath>

namespace {

// Used for the glow behind a focused ring. The web link has the same red, green and blue in a
// constant of its own, so change both if the two are to keep matching.
const QColor kFocusGlow(255, 221, 87);

// Places each symbol by fractions of the box height s around the box centre, so the box is meant
// to be square. The stroke is 0.16 of s but not below 1.6: a 14-unit box gives 2.24, a 10-unit box
// lands right on the floor. The cases may change pen, brush and font freely, because the save and
// restore around the switch give the caller its own settings back.
void DrawSymbol(QPainter& painter, EButtonSymbol symbol, const QRectF& box, QColor colour)
{
    const double s = box.height();
    const QPointF c = box.center();
    QPen pen(colour, std::max(1.6, s * 0.16), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (symbol) {
    case EButtonSymbol::None:
        break;
    case EButtonSymbol::Power: {
        const QRectF ring(c.x() - s * 0.4, c.y() - s * 0.36, s * 0.8, s * 0.8);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Starting at
        // 60 degrees and running 300 clockwise ends at 120, which leaves a gap at the top for the
        // upright bar.
        painter.drawArc(ring, 60 * 16, -300 * 16);
        painter.drawLine(QPointF(c.x(), c.y() - s * 0.5), QPointF(c.x(), c.y()));
        break;
    }
    case EButtonSymbol::Next: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The pieces meet end to end: the triangles span -0.45 to -0.05 and -0.05 to 0.35 of s
        // from the centre, and the bar starts at 0.35. They are filled without a pen, since a
        // stroke would make them overlap.
        for (int k = 0; k < 2; ++k) {
            const double x = c.x() - s * 0.45 + k * s * 0.4;
            QPainterPath tri;
            tri.moveTo(x, c.y() - s * 0.35);
            tri.lineTo(x + s * 0.4, c.y());
            tri.lineTo(x, c.y() + s * 0.35);
            tri.closeSubpath();
            painter.drawPath(tri);
        }
        painter.drawRect(QRectF(c.x() + s * 0.35, c.y() - s * 0.35, s * 0.12, s * 0.7));
        break;
    }
    case EButtonSymbol::List:
        for (int k = 0; k < 3; ++k) {
            const double y = c.y() - s * 0.3 + k * s * 0.3;
            // A point drawn with a round-capped pen comes out as a dot of the pen's width, which
            // makes the bullet.
            painter.drawPoint(QPointF(c.x() - s * 0.38, y));
            painter.drawLine(QPointF(c.x() - s * 0.15, y), QPointF(c.x() + s * 0.45, y));
        }
        break;
    case EButtonSymbol::Info: {
        painter.drawEllipse(QRectF(c.x() - s * 0.45, c.y() - s * 0.45, s * 0.9, s * 0.9));
        QPen thin = pen;
        // Despite the variable's name the factor is above 1: the stem and dot are drawn slightly
        // heavier than the circle around them.
        thin.setWidthF(pen.widthF() * 1.05);
        painter.setPen(thin);
        painter.drawLine(QPointF(c.x(), c.y() - s * 0.02), QPointF(c.x(), c.y() + s * 0.24));
        painter.drawPoint(QPointF(c.x(), c.y() - s * 0.22));
        break;
    }
    case EButtonSymbol::Plus:
        painter.drawLine(QPointF(c.x() - s * 0.38, c.y()), QPointF(c.x() + s * 0.38, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - s * 0.38), QPointF(c.x(), c.y() + s * 0.38));
        break;
    case EButtonSymbol::Cross:
        painter.drawLine(QPointF(c.x() - s * 0.3, c.y() - s * 0.3),
                         QPointF(c.x() + s * 0.3, c.y() + s * 0.3));
        painter.drawLine(QPointF(c.x() + s * 0.3, c.y() - s * 0.3),
                         QPointF(c.x() - s * 0.3, c.y() + s * 0.3));
        break;
    case EButtonSymbol::Open: {
        QPen thin = pen;
        thin.setWidthF(pen.widthF() * 0.75);
        painter.setPen(thin);
        QPainterPath folder;
        folder.moveTo(c.x() - s * 0.45, c.y() + s * 0.32);
        folder.lineTo(c.x() - s * 0.45, c.y() - s * 0.3);
        folder.lineTo(c.x() - s * 0.18, c.y() - s * 0.3);
        folder.lineTo(c.x() - s * 0.08, c.y() - s * 0.18);
        folder.lineTo(c.x() + s * 0.35, c.y() - s * 0.18);
        folder.lineTo(c.x() + s * 0.35, c.y() - s * 0.02);
        // The second moveTo starts a new subpath, so closeSubpath joins up the front flap alone
        // and the back of the folder stays an open line.
        folder.moveTo(c.x() - s * 0.45, c.y() + s * 0.32);
        folder.lineTo(c.x() - s * 0.25, c.y() - s * 0.02);
        folder.lineTo(c.x() + s * 0.52, c.y() - s * 0.02);
        folder.lineTo(c.x() + s * 0.32, c.y() + s * 0.32);
        folder.closeSubpath();
        painter.drawPath(folder);
        break;
    }
    case EButtonSymbol::Disk: {
        QPen thin = pen;
        thin.setWidthF(pen.widthF() * 0.75);
        painter.setPen(thin);
        const QRectF body(c.x() - s * 0.4, c.y() - s * 0.4, s * 0.8, s * 0.8);
        painter.drawRoundedRect(body, s * 0.08, s * 0.08);
        painter.setBrush(colour);
        painter.drawRect(QRectF(body.left() + s * 0.18, body.top(), s * 0.42, s * 0.22));
        painter.setBrush(Qt::NoBrush);
        // The label starts 0.45 of s below the body's top and is 0.35 high, so it ends exactly on
        // the body's lower edge at 0.8.
        painter.drawRect(QRectF(body.left() + s * 0.14, body.top() + s * 0.45, s * 0.52, s * 0.35));
        break;
    }
    case EButtonSymbol::Tick: {
        QPainterPath tick;
        tick.moveTo(c.x() - s * 0.4, c.y());
        tick.lineTo(c.x() - s * 0.12, c.y() + s * 0.3);
        tick.lineTo(c.x() + s * 0.42, c.y() - s * 0.35);
        painter.drawPath(tick);
        break;
    }
    case EButtonSymbol::Question: {
        QFont font = CaptionFont(s * 1.05, true);
        painter.setFont(font);
        // The box is grown by s on all four sides so that a glyph slightly taller than the box has
        // room; equal growth keeps the centre where it was. The text takes its colour from the pen
        // set before the switch.
        painter.drawText(box.adjusted(-s, -s, s, s), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case EButtonSymbol::ArrowUp:
    case EButtonSymbol::ArrowDown: {
        // The sign flips the triangle about the centre. With -1 the tip lies 0.38 of s above the
        // centre and the base 0.3 below it.
        const double dir = symbol == EButtonSymbol::ArrowUp ? -1.0 : 1.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        QPainterPath tri;
        tri.moveTo(c.x(), c.y() + dir * s * 0.38);
        tri.lineTo(c.x() - s * 0.42, c.y() - dir * s * 0.3);
        tri.lineTo(c.x() + s * 0.42, c.y() - dir * s * 0.3);
        tri.closeSubpath();
        painter.drawPath(tri);
        break;
    }
    }
    painter.restore();
}

QColor Greyed(QColor c)
{
    // The hue is dropped before mixing, so two face colours of equal brightness look the same when
    // disabled. Pure red, for instance, becomes grey level 87, and is then blended with a cool
    // grey.
    const int grey = qGray(c.rgb());
    return Mix(QColor(grey, grey, grey), QColor(120, 128, 138), 0.55);
}

} // namespace

QImage DrawButtonSkin(const CButtonDesign& design, EButtonState state, QSize size, int nScale)
{
    QImage image = NewCanvas(size, kDialogBlue, nScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The 23-high skins fall on the slim side and the 40-high ones on the other. With their
    // margins the ring is 20 or 35 high, and a radius of half that makes both ends true half
    // circles.
    const bool bSlim = size.height() < 30;
    const bool bDown = state == EButtonState::Down;
    const bool bDisabled = state == EButtonState::Disabled;
    const double margin = bSlim ? 1.5 : 2.5;
    const QRectF outer =
        QRectF(QPointF(0, 0), QSizeF(size)).adjusted(margin, margin, -margin, -margin);
    const double radius = outer.height() / 2;

    // Focus: a warm glow around the ring, the way a lit jukebox selector looks.
    if (state == EButtonState::Focus) {
        // Widest and faintest first: pen widths 3.9, 2.6 and 1.3 with opacities 0.28, 0.48 and
        // 0.68, so the glow gathers towards the ring. The ring painted next covers the inner half
        // of these strokes.
        for (int k = 3; k >= 1; --k) {
            QColor glow = kFocusGlow;
            glow.setAlphaF(0.28f + 0.2f * float(3 - k));
            painter.setPen(QPen(glow, k * 1.3));
            painter.setBrush(Qt::NoBrush);
            const QRectF r = outer.adjusted(-0.5, -0.5, 0.5, 0.5);
            painter.drawRoundedRect(r, radius, radius);
        }
    }

    // Chrome ring.
    QLinearGradient chrome(0, outer.top(), 0, outer.bottom());
    if (bDisabled) {
        chrome.setColorAt(0, QColor(170, 176, 184));
        chrome.setColorAt(1, QColor(110, 116, 124));
    } else if (state == EButtonState::Focus) {
        // The ring lights up gold around the button the keyboard is on.
        chrome.setColorAt(0, QColor(255, 250, 210));
        chrome.setColorAt(0.45, QColor(255, 214, 90));
        chrome.setColorAt(0.55, QColor(214, 150, 30));
        chrome.setColorAt(1, QColor(255, 232, 140));
    } else if (bDown) {
        // Dark at the top and light at the bottom, the reverse of the raised ring, so the metal
        // looks hollowed while the button is held.
        chrome.setColorAt(0, QColor(120, 128, 138));
        chrome.setColorAt(0.5, QColor(200, 206, 214));
        chrome.setColorAt(1, QColor(235, 239, 243));
    } else {
        chrome.setColorAt(0, QColor(250, 251, 253));
        // The stops at 0.45 and 0.55 lie close together so that the tone drops quickly across the
        // middle, like a reflected horizon in polished metal.
        chrome.setColorAt(0.45, QColor(176, 184, 194));
        chrome.setColorAt(0.55, QColor(138, 146, 158));
        chrome.setColorAt(1, QColor(226, 231, 237));
    }
    painter.setPen(
        QPen(state == EButtonState::Focus ? QColor(255, 240, 170) : QColor(20, 36, 60), 1.0));
    painter.setBrush(chrome);
    painter.drawRoundedRect(outer, radius, radius);

    // Coloured face, lit from above; pressed turns the light round and sinks it a pixel.
    const double ring = bSlim ? 2.5 : 3.5;
    // Taking the same inset from all sides keeps the face's round ends concentric with the ring's.
    // A 40-high button gets a face 28 high with radius 14, a 23-high one 15 with radius 7.5.
    QRectF face = outer.adjusted(ring, ring, -ring, -ring);
    const double faceRadius = face.height() / 2;
    // The state's change goes into base before the light, dark and outline shades are derived from
    // it, so they all follow. The disabled shades lie closer together, which flattens the face.
    QColor base = bDisabled ? Greyed(design.colourFace) : design.colourFace;
    if (bDown)
        base = base.darker(135);
    else if (state == EButtonState::Focus)
        base = base.lighter(112);
    const QColor light = Mix(base, Qt::white, bDisabled ? 0.15 : 0.35);
    const QColor dark = base.darker(bDisabled ? 120 : 170);
    QLinearGradient fill(0, face.top(), 0, face.bottom());
    if (bDown) {
        fill.setColorAt(0, dark);
        fill.setColorAt(0.6, base);
        fill.setColorAt(1, light);
    } else {
        fill.setColorAt(0, light);
        fill.setColorAt(0.5, base);
        fill.setColorAt(1, dark);
    }
    painter.setPen(QPen(base.darker(220), 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, faceRadius, faceRadius);

    if (bDown) {
        // Inner shadow along the top edge: the face sits below the ring.
        QLinearGradient shade(0, face.top(), 0, face.top() + face.height() * 0.4);
        // The last stop is fully transparent and the gradient keeps that colour beyond its end, so
        // the lower 60 percent of the face is left as it was although the whole shape is filled.
        shade.setColorAt(0, QColor(0, 0, 0, 110));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(face, faceRadius, faceRadius);
    } else {
        // Glossy highlight over the upper half.
        const QRectF gloss(face.left() + faceRadius * 0.5, face.top() + 1.0,
                           face.width() - faceRadius, face.height() * 0.45);
        // The highlight is inset by half the face radius at each side, which keeps it clear of the
        // rounded ends, and it fades almost to nothing at its lower edge so that no hard line
        // crosses the face.
        QLinearGradient shine(0, gloss.top(), 0, gloss.bottom());
        shine.setColorAt(0, QColor(255, 255, 255, bDisabled ? 70 : 150));
        shine.setColorAt(1, QColor(255, 255, 255, 10));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shine);
        painter.drawRoundedRect(gloss, gloss.height() / 2, gloss.height() / 2);
    }

    // Caption and symbol, centred together on the face.
    const QPointF shift = bDown ? QPointF(1, 1) : QPointF(0, 0);
    const QFont font = CaptionFont(bSlim ? 12.5 : 14.5, true);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Measured with the same font the painter uses; otherwise the centring below would be off.
    // Nothing shrinks the caption here, so a label has to fit beside its symbol.
    const double textWidth = metrics.horizontalAdvance(design.szLabel);
    const double symbolSize = bSlim ? 10.0 : 14.0;
    const double gap = design.symbol == EButtonSymbol::None ? 0.0 : symbolSize + 7.0;
    // Symbol, gap and caption are centred as one group. With a caption 60 wide on a raised
    // 131-wide button the gap is 21 and the group 81, so it starts at 65.5 - 40.5 = 25 and the
    // text at 46.
    const double left = face.center().x() - (textWidth + gap) / 2 + shift.x();
    const double centreY = face.center().y() + shift.y();
    const QColor ink = bDisabled ? QColor(214, 218, 224) : QColor(255, 255, 255);
    const QColor shadow = bDisabled ? QColor(90, 96, 104, 160) : QColor(0, 0, 0, 150);
    if (design.symbol != EButtonSymbol::None) {
        const QRectF symbolBox(left, centreY - symbolSize / 2, symbolSize, symbolSize);
        if (!bDisabled)
            DrawSymbol(painter, design.symbol, symbolBox.translated(1, 1), shadow);
        DrawSymbol(painter, design.symbol, symbolBox, ink);
    }
    // The 2 extra units lie to the right of left-aligned text, so they give it room without moving
    // it. Only the vertical shift is added here, since left already holds the horizontal one.
    const QRectF textBox(left + gap, face.top() + shift.y(), textWidth + 2, face.height());
    if (bDisabled)
        DrawShadowedText(painter, textBox, Qt::AlignLeft | Qt::AlignVCenter, design.szLabel, ink,
                         QColor(255, 255, 255, 60), QPointF(1, 1));
    else
        DrawShadowedText(painter, textBox, Qt::AlignLeft | Qt::AlignVCenter, design.szLabel, ink,
                         shadow, QPointF(1, 1));
    // Ending the painter first means that none is still attached to the image when it is returned.
    painter.end();
    return image;
}

QImage DrawWebLinkSkin(QSize size, bool bFocused, int nScale)
{
    QImage image = NewCanvas(size, kDialogBlue, nScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QString text = QStringLiteral("Visit The Tavoro Web Site");
    QFont font = CaptionFont(10, true, true);
    // Shrink until the text fits beside the globe: the skin is only 131 pixels wide.
    const double globe = size.height() - 4.0;
    // Allows for the 3-unit gap after the globe and 2 units to spare: a 131 x 20 picture has a
    // globe of 16 and leaves 110 for the text. At 7 pixels the loop stops even if the text is
    // still too wide. The font must be sized in pixels, as pixelSize() is -1 for one sized in
    // points.
    while (QFontMetricsF(font).horizontalAdvance(text) > size.width() - globe - 5 &&
           font.pixelSize() > 7)
        font.setPixelSize(font.pixelSize() - 1);
    // Focused, the link lights up the way a focused button's ring does: a brighter band with a
    // gold edge behind it, and the letters paler. The letters stay where they are, so the focus
    // moves nothing.
    const QColor gold(255, 221, 87);
    const QColor ink = bFocused ? QColor(255, 244, 200) : gold;
    if (bFocused) {
        // The half-unit inset puts the 1-unit gold edge wholly inside the picture.
        const QRectF band = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient lit(0, band.top(), 0, band.bottom());
        lit.setColorAt(0, QColor(40, 128, 200));
        lit.setColorAt(1, QColor(16, 96, 168));
        painter.setPen(QPen(gold, 1.0));
        painter.setBrush(lit);
        painter.drawRoundedRect(band, 3, 3);
    }
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(text);
    const double left = (size.width() - textWidth - globe - 3) / 2;
    const QRectF globeBox(left, 2, globe, globe);
    painter.setPen(QPen(ink, 1.1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(globeBox);
    // The inner ellipse keeps 0.4 of the globe's width and stands for a meridian; the line after
    // it is the equator.
    painter.drawEllipse(globeBox.adjusted(globe * 0.3, 0, -globe * 0.3, 0));
    painter.drawLine(QPointF(globeBox.left(), globeBox.center().y()),
                     QPointF(globeBox.right(), globeBox.center().y()));
    const QRectF textBox(left + globe + 3, 0, textWidth + 1, size.height() - 1);
    DrawShadowedText(painter, textBox, Qt::AlignLeft | Qt::AlignVCenter, text, ink,
                     QColor(0, 30, 60), QPointF(1, 1));
    // Derived from the font's ascent, so the line moves up with the letters when the font has been
    // shrunk. In a picture 20 high an ascent of 10 gives 9.5 + 5 + 1.5 = 16.
    const double underline = textBox.center().y() + metrics.ascent() / 2 + 1.5;
    QColor line = ink;
    line.setAlpha(200);
    painter.setPen(QPen(line, 1.0));
    painter.drawLine(QPointF(textBox.left(), underline),
                     QPointF(textBox.left() + textWidth, underline));
    painter.end();
    return image;
}
