#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <memory>

// A picture as the screen shows it at any scale: the resource's own pixels (its listed size,
// the size the windows are laid out by) and, where the resources hold it, the same drawing at
// twice the size. At a device pixel ratio of 1 the own pixels are shown unchanged; above 1 the
// drawing at twice the size, reduced smoothly where the ratio is less than 2. The own pixels are
// enlarged only when there is no drawing at twice the size. The drawing at twice the size may be
// named by its file and is then read the first time a screen above scale 1 asks for it: a window
// at scale 1 never needs it, and read it would take four times the memory of the own pixels.
// Copies of a picture share it.
class CScreenPicture final
{
public:
    CScreenPicture() = default;
    CScreenPicture(QPixmap base, QPixmap doubled);
    CScreenPicture(QPixmap base, QString doubledFile);

    bool IsNull() const { return m_base.isNull(); }
    // The size in the windows' coordinates: the resource's own size.
    QSize Size() const { return m_base.size(); }
    const QPixmap& Base() const { return m_base; }
    // The drawing at twice the size, read now if it has not been; null when there is none.
    const QPixmap& Doubled() const;
    // The same for copies of one picture.
    qint64 CacheKey() const { return m_base.cacheKey(); }

    // The pixels to paint on a device of that ratio, carrying the ratio: drawn at a point they
    // are copied one to one, Size() × ratio device pixels (rounded).
    QPixmap ForRatio(qreal fRatio) const;
    // The pixels that fill a rectangle of that many device pixels on a device of that ratio. A
    // rectangle at a fractional place may round to a device pixel more or less than Size() ×
    // ratio: then the drawing at twice the size (the own pixels where there is none) reduced
    // smoothly to exactly that size; else the pixels for the ratio.
    QPixmap ForDeviceSize(QSize deviceSize, qreal fRatio) const;

private:
    struct CDoubled
    {
        QString file;
        QPixmap pixmap;
    };

    QPixmap m_base;
    std::shared_ptr<CDoubled> m_doubled;
    // The last reduction made, kept: a window asks at one ratio again and again.
    mutable QPixmap m_reduced;
    mutable qreal m_fReducedRatio = 0;
    // The last picture made to fit a device rectangle, kept likewise.
    mutable QPixmap m_fitted;
};
