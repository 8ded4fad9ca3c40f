#include "app/picturelabel.h"

#include "app/framelines.h"

#include <QEvent>
#include <QPainter>

CPictureLabel::CPictureLabel(QWidget* parent) : QLabel(parent) {}

void CPictureLabel::SetPicture(const CScreenPicture& picture)
{
    m_picture = picture;
    m_fShownRatio = 0;
    ShowForRatio();
}

bool CPictureLabel::event(QEvent* event)
{
    // The ratio is known for certain once the window is shown on its screen, and changes only
    // with the screen.
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
        ShowForRatio();
    return QLabel::event(event);
}

void CPictureLabel::ShowForRatio()
{
    const qreal ratio = devicePixelRatioF();
    if (qFuzzyCompare(ratio, m_fShownRatio))
        return;
    m_fShownRatio = ratio;
    if (m_picture.IsNull())
        clear();
    else
        setPixmap(m_picture.ForRatio(ratio));
}

namespace {
// The device pixels a rectangle of the painter's coordinates covers, each edge rounded as Qt
// rounds the edges of a filled rectangle and of a widget's clip.
QRect DevicePixels(const QPainter& painter, const QRect& rect)
{
    const QRectF mapped = painter.deviceTransform().mapRect(QRectF(rect));
    const int nLeft = qRound(mapped.left()), nTop = qRound(mapped.top());
    return QRect(nLeft, nTop, qRound(mapped.right()) - nLeft, qRound(mapped.bottom()) - nTop);
}
} // namespace

void CPictureLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (frameWidth() > 1) {
        drawFrame(&painter);
        PaintPicture(painter, DevicePixels(painter, contentsRect()));
        return;
    }
    // A frame one pixel wide is painted in device pixels, inwards from the control's edges, as
    // wide on every side: bands filled in the control's own coordinates round to one device pixel
    // on some sides and two on others at a fractional scale, as the control's place falls.
    const QRect device = DevicePixels(painter, rect());
    const int nBand = frameWidth() == 1 ? FrameLineDevicePixels(devicePixelRatioF()) : 0;
    painter.setWorldTransform(painter.deviceTransform().inverted());
    if (nBand > 0)
        FillFrameLines(painter, device, StyleFrameLineColours(*this), nBand);
    PaintPicture(painter, device.adjusted(nBand, nBand, -nBand, -nBand));
}

void CPictureLabel::PaintPicture(QPainter& painter, const QRect& device)
{
    if (m_picture.IsNull() || device.isEmpty())
        return;
    const QPixmap pixels = m_picture.ForDeviceSize(device.size(), devicePixelRatioF());
    const QTransform toLogical = painter.deviceTransform().inverted();
    painter.drawPixmap(toLogical.mapRect(QRectF(device)), pixels, QRectF(pixels.rect()));
}
