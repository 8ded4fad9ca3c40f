// The jukebox's style: every message box shows the jukebox's own icon, drawn for the scale of
// the screen it is on, and the buttons Qt lays out in its boxes carry no icon.
#include "app/jukeboxstyle.h"
#include "app/resourcelookup.h"
#include "app/screenpicture.h"
#include "tests/common/applicationstyle.h"
#include "tests/common/scaledscreens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStyleFactory>
#include <gtest/gtest.h>

namespace {

QImage Argb(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A desktop style that puts icons on the buttons of dialogs, as Qt's own default does on an X11
// desktop without a desktop environment.
class CIconsOnButtonsStyle final : public QProxyStyle
{
public:
    CIconsOnButtonsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

const struct
{
    QMessageBox::Icon icon;
    const char* szPicture;
} kBoxIcons[] = {
    {QMessageBox::Information, "message-information"},
    {QMessageBox::Warning, "message-warning"},
    {QMessageBox::Critical, "message-error"},
};

// On a screen at every scale of today's desktops, a message box over a window there shows the
// jukebox's picture of its kind with the pixels for that scale: its own 32 pixels at scale 1,
// its drawing at twice the size at 2, that drawing reduced between; never the 32 pixels
// enlarged.
TEST(JukeboxStyle, MessageBoxesShowTheJukeboxsIconsDrawnForTheirScale)
{
    const CApplicationStyle style(new CJukeboxStyle);
    for (double ratio : EveryRatio()) {
        QWidget window;
        window.resize(300, 200);
        ASSERT_TRUE(ShowAtRatio(window, ratio)) << "ratio " << ratio;
        for (const auto& kind : kBoxIcons) {
            const CScreenPicture picture = LoadIconPicture(QLatin1String(kind.szPicture));
            ASSERT_FALSE(picture.IsNull()) << kind.szPicture;
            ASSERT_FALSE(picture.Doubled().isNull()) << kind.szPicture;
            QMessageBox box(kind.icon, QStringLiteral("Save Play List"),
                            QStringLiteral("The play list could not be saved."), QMessageBox::Ok,
                            &window);
            ASSERT_TRUE(ShowAtRatio(box, ratio)) << "ratio " << ratio;
            const QPixmap shown = box.iconPixmap();
            EXPECT_EQ(shown.devicePixelRatio(), ratio) << kind.szPicture << " at " << ratio;
            EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(32, 32))
                << kind.szPicture << " at " << ratio;
            EXPECT_EQ(Argb(shown), Argb(picture.ForRatio(ratio)))
                << kind.szPicture << " at " << ratio;
            if (ratio > 1) {
                EXPECT_NE(Argb(shown), Argb(picture.Base()).scaled(shown.size()))
                    << kind.szPicture << " at " << ratio;
            }
        }
    }
}

// A desktop style that puts icons on dialog buttons still gets none on the jukebox's boxes.
TEST(JukeboxStyle, ButtonsOfMessageBoxesCarryNoIcon)
{
    {
        const CApplicationStyle desktop(new CIconsOnButtonsStyle);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Save Play List"),
                        QStringLiteral("failed"), QMessageBox::Ok);
        ASSERT_FALSE(box.button(QMessageBox::Ok)->icon().isNull())
            << "the desktop's style shows an icon on OK";
    }
    const CApplicationStyle jukebox(new CJukeboxStyle(new CIconsOnButtonsStyle));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Save Play List"),
                    QStringLiteral("failed"), QMessageBox::Ok | QMessageBox::Cancel);
    for (QAbstractButton* button : box.buttons())
        EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
}

} // namespace
