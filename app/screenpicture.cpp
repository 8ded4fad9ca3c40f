#include "app/screenpicture.h"

#include <QImage>

CScreenPicture::CScreenPicture(QPixmap base, QPixmap doubled)
    : m_base(std::move(base)), m_doubled(std::move(doubled))
{
    if (!m_doubled.isNull())
        m_doubled.setDevicePixelRatio(2);
}

QPixmap CScreenPicture::ForRatio(qreal fRatio) const
{
    if (fRatio <= 1 || m_base.isNull() || m_doubled.isNull())
        return m_base;
    if (qFuzzyCompare(fRatio, 2))
        return m_doubled;
    if (m_reduced.isNull() || !qFuzzyCompare(m_fReducedRatio, fRatio)) {
        // Above twice the scale the drawing at twice the size is the sharpest there is.
        const QSize size(qRound(m_base.width() * fRatio), qRound(m_base.height() * fRatio));
        QImage reduced =
            m_doubled.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
        const QPixmap& source = fRatio > 1 && !m_doubled.isNull() ? m_doubled : m_base;
        QImage fitted =
            source.toImage().scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        fitted.setDevicePixelRatio(fRatio);
        m_fitted = QPixmap::fromImage(std::move(fitted));
    }
    return m_fitted;
}
