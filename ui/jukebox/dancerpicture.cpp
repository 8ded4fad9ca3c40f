#include "ui/jukebox/dancerpicture.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
constexpr int kBorderWidth = 2;
// Pictures a control keeps composed at most; the dancers use ten.
constexpr int kMostComposed = 32;
} // namespace

CDancerPicture::CDancerPicture(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted by paintEvent: Qt neither fills a background nor paints the parent
    // beneath before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void CDancerPicture::ShowPicture(const CScreenPicture& picture)
{
    // Copies of one picture share its cache key; a null picture's key is 0.
    if (picture.CacheKey() == m_picture.CacheKey())
        return;
    m_picture = picture;
    repaint();
}

void CDancerPicture::paintEvent(QPaintEvent*)
{
    const qint64 key = m_picture.CacheKey();
    auto found = m_composed.constFind(key);
    if (found == m_composed.constEnd()) {
        if (m_composed.size() >= kMostComposed)
            m_composed.clear();
        found = m_composed.insert(key, Compose(m_picture));
    }
    // The panel is kept in device pixels at the control's ratio, so drawn at its origin it is a
    // plain copy at any scale; the painter is already clipped to the region to be painted.
    QPainter painter(this);
    painter.drawPixmap(0, 0, *found);
}

void CDancerPicture::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::ScreenChangeInternal:
        // The panel's colours or its screen's scale may have changed: compose again on the next
        // paint.
        m_composed.clear();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void CDancerPicture::resizeEvent(QResizeEvent* event)
{
    m_composed.clear();
    QWidget::resizeEvent(event);
}

// The panel as a sunken frame of the current style, filled with the window colour, with the
// picture centred inside the frame, as a label centres it. A pixmap made here has the screen's
// own format and scale, so painting it later is a plain copy.
QPixmap CDancerPicture::Compose(const CScreenPicture& picture) const
{
    const qreal ratio = devicePixelRatioF();
    QPixmap composed(size() * ratio);
    composed.setDevicePixelRatio(ratio);
    composed.fill(palette().color(backgroundRole()));
    QPainter painter(&composed);

    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.frameShape = QFrame::Panel;
    frame.lineWidth = kBorderWidth;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);

    if (picture.IsNull())
        return composed;
    const QRect inside = rect().adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
    const QPixmap pixels = picture.ForRatio(ratio);
    if (pixels.devicePixelRatio() == 1 && ratio == 1) {
        style()->drawItemPixmap(&painter, inside, Qt::AlignCenter, pixels);
        return composed;
    }
    // Centred in device pixels, on whole device pixels, so that the picture is copied one to
    // one at any scale.
    const QRect deviceInside(qRound(inside.x() * ratio), qRound(inside.y() * ratio),
                             qRound(inside.width() * ratio), qRound(inside.height() * ratio));
    const QRect aligned =
        QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, pixels.size(), deviceInside);
    const QRect shown = aligned.intersected(deviceInside);
    painter.drawPixmap(QRectF(QPointF(shown.topLeft()) / ratio, QSizeF(shown.size()) / ratio),
                       pixels, QRectF(shown.translated(-aligned.topLeft())));
    return composed;
}
