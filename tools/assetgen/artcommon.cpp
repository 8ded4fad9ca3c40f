#include "tools/assetgen/artcommon.h"

#include <QPainterPath>

QImage NewCanvas(QSize size, QColor fill, int nScale)
{
    QImage image(size * nScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(nScale);
    image.fill(fill);
    return image;
}

QFont TitleFont(double fPixelSize, bool bBold)
{
    QFont font(QStringLiteral("Comic Neue"));
    font.setPixelSize(int(fPixelSize + 0.5));
    font.setBold(bBold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont CaptionFont(double fPixelSize, bool bBold, bool bCondensed)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(fPixelSize + 0.5));
    font.setBold(bBold);
    if (bCondensed)
        font.setStretch(QFont::Condensed);
    return font;
}

void DrawShadowedText(QPainter& painter, const QRectF& rect, int nFlags, const QString& text,
                      QColor colour, QColor shadow, QPointF shadowOffset)
{
    painter.setPen(shadow);
    painter.drawText(rect.translated(shadowOffset), nFlags, text);
    painter.setPen(colour);
    painter.drawText(rect, nFlags, text);
}

void DrawTitleText(QPainter& painter, const QRectF& rect, const QFont& font, const QString& text,
                   QColor top, QColor bottom, QColor outline, double fOutlineWidth)
{
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const QPointF origin(rect.center().x() - width / 2,
                         rect.center().y() + (metrics.ascent() - metrics.descent()) / 2);
    QPainterPath path;
    path.addText(origin, font, text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, fOutlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    QLinearGradient fill(0, origin.y() - metrics.ascent(), 0, origin.y());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.restore();
}

void DrawNote(QPainter& painter, QPointF head, double size, QColor colour, bool bPair)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double rx = size * 0.32, ry = size * 0.23;
    const double stem = size * 1.05;
    const double stemWidth = std::max(1.0, size * 0.09);
    auto drawHead = [&](QPointF c) {
        painter.save();
        painter.translate(c);
        painter.rotate(-22);
        painter.drawEllipse(QPointF(0, 0), rx, ry);
        painter.restore();
        painter.drawRect(QRectF(c.x() + rx * 0.82 - stemWidth, c.y() - stem, stemWidth, stem));
    };
    drawHead(head);
    const double right = head.x() + rx * 0.82;
    if (bPair) {
        const QPointF second(head.x() + size * 0.75, head.y() - size * 0.15);
        drawHead(second);
        const double right2 = second.x() + rx * 0.82;
        QPainterPath beam;
        beam.moveTo(right - stemWidth, head.y() - stem);
        beam.lineTo(right2, second.y() - stem);
        beam.lineTo(right2, second.y() - stem + size * 0.2);
        beam.lineTo(right - stemWidth, head.y() - stem + size * 0.2);
        beam.closeSubpath();
        painter.drawPath(beam);
    } else {
        QPainterPath flag;
        const double top = head.y() - stem;
        flag.moveTo(right - stemWidth * 0.5, top);
        flag.cubicTo(right + size * 0.05, top + size * 0.3, right + size * 0.45, top + size * 0.35,
                     right + size * 0.25, top + size * 0.75);
        flag.cubicTo(right + size * 0.3, top + size * 0.45, right + size * 0.05, top + size * 0.4,
                     right - stemWidth * 0.5, top + size * 0.35);
        flag.closeSubpath();
        painter.drawPath(flag);
    }
    painter.restore();
}

QColor Mix(QColor a, QColor b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
