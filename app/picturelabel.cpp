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

void CPictureLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (frameWidth() == 1)
        FillFrameLines(painter, frameRect(), StyleFrameLineColours(*this));
    else if (frameWidth() > 1)
        drawFrame(&painter);
    if (m_picture.IsNull())
        return;
    // The inside of the frame in device pixels, its edges rounded as the frame's bands round
    // theirs; the picture is copied onto exactly those pixels.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF inside = toDevice.mapRect(QRectF(contentsRect()));
    const int nLeft = qRound(inside.left()), nTop = qRound(inside.top());
    const QRect device(nLeft, nTop, qRound(inside.right()) - nLeft, qRound(inside.bottom()) - nTop);
    if (device.isEmpty())
        return;
    const QPixmap pixels = m_picture.ForDeviceSize(device.size(), devicePixelRatioF());
    painter.drawPixmap(toDevice.inverted().mapRect(QRectF(device)), pixels, QRectF(pixels.rect()));
}
