#include "app/jukeboxstyle.h"

#include "app/resourcelookup.h"
#include "app/screenpicture.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

#include <optional>
#include <utility>

namespace {

// An icon of one picture: the pixels for each scale a screen asks for (its own at scale 1, the
// drawing at twice the size at 2, that drawing reduced between), never its own enlarged. The
// picture is read the first time a box asks for it: most runs show no message box.
class CScreenPictureIconEngine final : public QIconEngine
{
public:
    explicit CScreenPictureIconEngine(QString name) : m_name(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1);
    }

    // size is in device pixels: the icon's size on the screen times its scale. Like Qt's icons
    // of pictures, the picture is never shown larger than its own size. The message boxes show
    // their icons in the normal mode only, so every mode has the same pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        const CScreenPicture& picture = Picture();
        if (picture.IsNull() || size.isEmpty() || scale <= 0)
            return QPixmap();
        const QSize shown = actualSize((QSizeF(size) / scale).toSize(), mode, state);
        QPixmap pixels = shown == picture.Size()
                             ? picture.ForRatio(scale)
                             : picture.ForDeviceSize((QSizeF(shown) * scale).toSize(), scale);
        pixels.setDevicePixelRatio(scale);
        return pixels;
    }

    // The picture's own size where that fits, else reduced to fit.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const QSize own = Picture().Size();
        if (own.width() <= size.width() && own.height() <= size.height())
            return own;
        return own.scaled(size, Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {Picture().Size()}; }
    bool isNull() override { return Picture().IsNull(); }
    QIconEngine* clone() const override { return new CScreenPictureIconEngine(*this); }

private:
    const CScreenPicture& Picture()
    {
        if (!m_picture)
            m_picture = LoadIconPicture(m_name);
        return *m_picture;
    }

    QString m_name;
    std::optional<CScreenPicture> m_picture;
};

QIcon IconOf(const QString& name)
{
    if (!IconPictureExists(name))
        return QIcon();
    return QIcon(new CScreenPictureIconEngine(name));
}

} // namespace

CJukeboxStyle::CJukeboxStyle(QStyle* baseStyle)
    : QProxyStyle(baseStyle), m_information(IconOf(QStringLiteral("message-information"))),
      m_warning(IconOf(QStringLiteral("message-warning"))),
      m_error(IconOf(QStringLiteral("message-error")))
{
}

QIcon CJukeboxStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                  const QWidget* widget) const
{
    const QIcon* own = nullptr;
    switch (standardIcon) {
    case SP_MessageBoxInformation:
        own = &m_information;
        break;
    case SP_MessageBoxWarning:
        own = &m_warning;
        break;
    case SP_MessageBoxCritical:
        own = &m_error;
        break;
    default:
        break;
    }
    // A picture missing from the resources leaves the desktop style's icon.
    if (own && !own->isNull())
        return *own;
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

int CJukeboxStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const
{
    // The box asks its icon for this size at its screen's scale; asked for more than the art's
    // own size, an icon of pictures answers with fewer pixels, which Qt then enlarges.
    if (metric == PM_MessageBoxIconSize && !m_warning.isNull())
        return m_warning.actualSize(QSize(1024, 1024)).width();
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int CJukeboxStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void UseJukeboxStyle()
{
    if (qobject_cast<CJukeboxStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new CJukeboxStyle);
}
