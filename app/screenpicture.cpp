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
