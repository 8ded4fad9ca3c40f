/*
 * Picks or makes the pixels of a picture for a screen's scale. ForDeviceSize starts from ForRatio,
 * which chooses between the own pixels, the doubled drawing and a reduction of it. Doubled reads a
 * drawing named by file on first use, into a block that copies of the picture share. The last
 * result of each kind of scaling is kept in mutable members, so const calls do change the object.
 */
#include "app/screenpicture.h"

#include "app/resourcelookup.h"

#include <QImage>

#include <utility>

CScreenPicture::CScreenPicture(QPixmap base, QPixmap doubled)
    : m_base(std::move(base)), m_doubled(std::make_shared<CDoubled>())
{
    m_doubled->pixmap = std::move(doubled);
    if (!m_doubled->pixmap.isNull())
        m_doubled->pixmap.setDevicePixelRatio(2);
}

CScreenPicture::CScreenPicture(QPixmap base, QString doubledFile)
    : m_base(std::move(base)), m_doubled(std::make_shared<CDoubled>())
{
    m_doubled->file = std::move(doubledFile);
}

const QPixmap& CScreenPicture::Doubled() const
{
    static const QPixmap s_none;
    if (!m_doubled)
        return s_none;
    if (!m_doubled->file.isEmpty()) {
        // Kept in the file's own pixel format, as the bitmaps are.
        m_doubled->pixmap = ReadResourcePixmap(std::exchange(m_doubled->file, QString()), "png",
                                               Qt::NoFormatConversion);
        if (!m_doubled->pixmap.isNull())
            m_doubled->pixmap.setDevicePixelRatio(2);
    }
    return m_doubled->pixmap;
}

QPixmap CScreenPicture::ForRatio(qreal fRatio) const
{
    // The ratio is tested first, so that scale 1 never calls Doubled() and causes the read.
    if (fRatio <= 1 || m_base.isNull() || Doubled().isNull())
        return m_base;
    if (qFuzzyCompare(fRatio, 2))
        return Doubled();
    // At ratio 1.5 a base of 100 x 40 is made from the 200 x 80 drawing as 150 x 60 pixels.
    if (m_reduced.isNull() || !qFuzzyCompare(m_fReducedRatio, fRatio)) {
        // Above twice the scale the drawing at twice the size is the sharpest there is.
        const QSize size(qRound(m_base.width() * fRatio), qRound(m_base.height() * fRatio));
        QImage reduced =
            Doubled().toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        reduced.setDevicePixelRatio(fRatio);
        m_reduced = QPixmap::fromImage(std::move(reduced));
        m_fReducedRatio = fRatio;
    }
    return m_reduced;
}

QPixmap CScreenPicture::ForDeviceSize(QSize deviceSize, qreal fRatio) const
{
    QPixmap pixels = ForRatio(fRatio);
    if (pixels.isNull() || deviceSize.isEmpty() || pixels.size() == deviceSize)
        return pixels;
    if (m_fitted.size() != deviceSize || !qFuzzyCompare(m_fitted.devicePixelRatio(), fRatio)) {
        // Scaled from the source, not from the pixels ForRatio gave, which may have been smoothed
        // once already.
        const QPixmap& source = fRatio > 1 && !Doubled().isNull() ? Doubled() : m_base;
        QImage fitted =
            source.toImage().scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        fitted.setDevicePixelRatio(fRatio);
        m_fitted = QPixmap::fromImage(std::move(fitted));
    }
    return m_fitted;
}
