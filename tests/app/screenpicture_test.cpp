// Pictures at screen scales: every picture resource has its drawing at twice the size, that
// drawing is what a screen at twice the scale shows and what scales between are reduced from,
// and reduced to the resource's own size it is the same picture.
#include "app/picturelabel.h"
#include "app/resourcelookup.h"
#include "app/screenpicture.h"
#include "app/skinbutton.h"
#include "tests/common/framecheck.h"
#include "tests/common/scaledscreens.h"

#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The mean difference of two pictures of one size, per colour channel (0 to 255).
double MeanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

QImage Rgb(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// Every bitmap resource, by the name the windows ask for.
QStringList BitmapNames()
{
    QStringList names;
    for (const QString& file : QDir(QStringLiteral(":/res")).entryList({QStringLiteral("*.bmp")}))
        names << file.chopped(4);
    return names;
}

TEST(ScreenPicture, EveryPictureHasTheSameDrawingAtTwiceTheSize)
{
    const QStringList names = BitmapNames();
    ASSERT_GT(names.size(), 70);
    for (const QString& name : names) {
        const CScreenPicture picture = LoadScreenPicture(name);
        ASSERT_FALSE(picture.IsNull()) << qPrintable(name);
        ASSERT_FALSE(picture.Doubled().isNull()) << qPrintable(name) << " has no @2x drawing";
        EXPECT_EQ(picture.Doubled().size(), 2 * picture.Size()) << qPrintable(name);
        const QImage base = Rgb(picture.Base());
        const QImage doubled = Rgb(picture.Doubled());
        // Reduced to its own size it is the resource's picture, up to the smoothing of edges
        // and the 8-bit resources' colour table. The web link is a line of small letters, whose
        // strokes each size fits to its own pixel grid.
        const QImage reduced =
            doubled.scaled(picture.Size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double limit = name.startsWith(QLatin1String("WEBLINK")) ? 20.0 : 5.0;
        EXPECT_LT(MeanDifference(reduced, base), limit) << qPrintable(name);
        // It is drawn anew, not the resource's pixels enlarged.
        EXPECT_NE(doubled, base.scaled(picture.Doubled().size())) << qPrintable(name);
        EXPECT_NE(doubled, base.scaled(picture.Doubled().size(), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation))
            << qPrintable(name);
    }
}

// The picture's pixels as they show on a white ground.
QImage OnWhite(const QPixmap& pixmap)
{
    QImage pixels = pixmap.toImage();
    pixels.setDevicePixelRatio(1);
    QImage image(pixels.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, pixels);
    return image;
}

// The message boxes' icons likewise: reduced to their own size the drawings at twice the size
// are the same signs, and they are drawn anew, not enlarged.
TEST(ScreenPicture, MessageIconsHaveTheSameDrawingAtTwiceTheSize)
{
    for (const char* szName : {"message-information", "message-warning", "message-error"}) {
        const CScreenPicture icon = LoadIconPicture(QLatin1String(szName));
        ASSERT_FALSE(icon.IsNull()) << szName;
        ASSERT_EQ(icon.Doubled().size(), 2 * icon.Size()) << szName;
        const QImage reduced =
            OnWhite(icon.Doubled())
                .scaled(icon.Size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(MeanDifference(reduced, OnWhite(icon.Base())), 8.0) << szName;
        const QImage doubled = OnWhite(icon.Doubled());
        EXPECT_NE(doubled, OnWhite(icon.Base()).scaled(icon.Doubled().size())) << szName;
        EXPECT_NE(doubled, OnWhite(icon.Base())
                               .scaled(icon.Doubled().size(), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation))
            << szName;
    }
}

TEST(ScreenPicture, PixelsForEachRatio)
{
    const CScreenPicture picture = LoadScreenPicture(QStringLiteral("On1"));
    ASSERT_FALSE(picture.Doubled().isNull());
    // Ratio 1 (and below) shows the resource's own pixels; 2 the drawing at twice the size.
    EXPECT_EQ(picture.ForRatio(1).cacheKey(), picture.Base().cacheKey());
    EXPECT_EQ(picture.ForRatio(0.5).cacheKey(), picture.Base().cacheKey());
    EXPECT_EQ(picture.ForRatio(2).cacheKey(), picture.Doubled().cacheKey());
    EXPECT_EQ(picture.ForRatio(2).devicePixelRatio(), 2.0);
    // Between them, the drawing at twice the size reduced smoothly to the ratio.
    for (double ratio : {1.25, 1.5, 1.75}) {
        const QPixmap pixels = picture.ForRatio(ratio);
        const QSize size(qRound(160 * ratio), qRound(299 * ratio));
        ASSERT_EQ(pixels.size(), size) << ratio;
        EXPECT_EQ(pixels.devicePixelRatio(), ratio);
        const QImage fromDoubled =
            Rgb(picture.Doubled()).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage fromBase = Rgb(picture.Base()).scaled(size);
        EXPECT_EQ(Rgb(pixels), fromDoubled) << ratio;
        EXPECT_NE(Rgb(pixels), fromBase) << ratio;
    }
    // A picture without a drawing at twice the size has only its own pixels.
    const CScreenPicture alone(picture.Base(), QPixmap());
    EXPECT_EQ(alone.ForRatio(2).cacheKey(), picture.Base().cacheKey());
    EXPECT_TRUE(CScreenPicture().ForRatio(2).isNull());
}

// A skinned button on a screen at each scale shows its face's pixels for that scale, one to
// one: at ratio 2 the drawing at twice the size, at ratio 1 the resource's own pixels.
TEST(ScreenPicture, SkinButtonShowsThePixelsForItsScale)
{
    for (double ratio : {1.0, 1.25, 1.5, 2.0}) {
        CSkinButton button(QStringLiteral("PlayNext"));
        ASSERT_TRUE(button.AutoLoad());
        EXPECT_EQ(button.size(), QSize(131, 40));
        ASSERT_TRUE(ShowAtRatio(button, ratio)) << ratio;
        const CScreenPicture& face = button.Face(button.CurrentFace());
        EXPECT_EQ(Rgb(button.grab()), Rgb(face.ForRatio(ratio))) << ratio;
        if (ratio == 2) {
            EXPECT_EQ(Rgb(button.grab()), Rgb(face.Doubled()));
        } else if (ratio == 1) {
            EXPECT_EQ(Rgb(button.grab()), Rgb(face.Base()));
        }
    }
}

// The picture controls of the splash and the About box do the same, and choose again when their
// window moves to a screen of another scale.
TEST(ScreenPicture, PictureLabelShowsThePixelsForItsScale)
{
    const CScreenPicture picture = LoadScreenPicture(202);
    ASSERT_FALSE(picture.Doubled().isNull());
    CPictureLabel label;
    label.SetPicture(picture);
    label.resize(picture.Size());
    for (double ratio : {1.0, 2.0, 1.5, 1.0, 1.25}) {
        ASSERT_TRUE(ShowAtRatio(label, ratio)) << ratio;
        EXPECT_EQ(Rgb(label.grab()), Rgb(picture.ForRatio(ratio))) << ratio;
        label.hide();
    }
}

// A rectangle at a fractional place may round to one device pixel more or less than the
// picture's size times the ratio: the pixels for it fill it exactly, from the drawing at twice
// the size.
TEST(ScreenPicture, PixelsForAnyDeviceSizeComeFromTheDrawingAtTwiceTheSize)
{
    const CScreenPicture picture = LoadScreenPicture(210);
    ASSERT_FALSE(picture.Doubled().isNull());
    EXPECT_EQ(picture.ForDeviceSize(QSize(83, 144), 1).cacheKey(), picture.Base().cacheKey());
    EXPECT_EQ(picture.ForDeviceSize(QSize(166, 288), 2).cacheKey(), picture.Doubled().cacheKey());
    const QPixmap forRatio = picture.ForRatio(1.25);
    ASSERT_EQ(forRatio.size(), QSize(104, 180));
    EXPECT_EQ(picture.ForDeviceSize(QSize(104, 180), 1.25).cacheKey(), forRatio.cacheKey());
    for (const QSize size : {QSize(103, 180), QSize(105, 181), QSize(104, 179)}) {
        const QPixmap fitted = picture.ForDeviceSize(size, 1.25);
        ASSERT_EQ(fitted.size(), size);
        EXPECT_EQ(fitted.devicePixelRatio(), 1.25);
        EXPECT_EQ(
            Rgb(fitted),
            Rgb(picture.Doubled()).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
            << size.width() << "x" << size.height();
    }
}

// A picture control with a sunken frame, wherever it lies in its window and at every scale:
// the frame shows whole on every side, as wide on each as on the others, and the picture fills
// the inside, with nothing of the window between them.
TEST(ScreenPicture, FramedPictureLabelFillsItsFrameAtEveryScaleAndPlace)
{
    const QColor blue(0, 80, 143);
    const CScreenPicture picture = LoadScreenPicture(210);
    for (double ratio : EveryRatio()) {
        QWidget window;
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, blue);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(200, 340);
        std::vector<CPictureLabel*> labels;
        // Four places, each a pixel further on than the last in both directions.
        for (const QPoint place :
             {QPoint(5, 5), QPoint(100, 6), QPoint(7, 170), QPoint(102, 171)}) {
            auto* label = new CPictureLabel(&window);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->SetPicture(picture);
            label->setGeometry(QRect(place, picture.Size() + QSize(2, 2)));
            labels.push_back(label);
        }
        QLabel plain;
        plain.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        plain.setPalette(palette);
        plain.resize(labels.front()->size());
        const QImage style = plain.grab().toImage();
        const QPoint middle(style.width() / 2, style.height() / 2);
        const QRgb colours[4] = {style.pixel(middle.x(), 0), style.pixel(0, middle.y()),
                                 style.pixel(middle.x(), style.height() - 1),
                                 style.pixel(style.width() - 1, middle.y())};
        ASSERT_TRUE(ShowAtRatio(window, ratio)) << ratio;
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const CPictureLabel* label : labels) {
            const ESide sides[] = {ESide::Top, ESide::Left, ESide::Bottom, ESide::Right};
            int widths[4] = {};
            for (int k = 0; k < 4; ++k) {
                const std::vector<QRgb> across =
                    AcrossSide(shown, ratio, label->geometry(), sides[k]);
                EXPECT_TRUE(FrameLineWhole(across, blue.rgb(), colours[k] | 0xff000000u, ratio))
                    << "at " << label->x() << "," << label->y() << ", ratio " << ratio << ", "
                    << SideName(sides[k]) << " side";
                widths[k] = FrameLineWidth(across, blue.rgb(), colours[k] | 0xff000000u);
            }
            EXPECT_TRUE(FrameSidesEven(widths))
                << "at " << label->x() << "," << label->y() << ", ratio " << ratio;
        }
    }
}

TEST(ScreenPicture, WindowIconOffersImagesForTwiceTheScale)
{
    const QIcon icon = LoadIconResource(128);
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 32, 48, 64, 96})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    // At twice the scale the 48-pixel icon is its own 96-pixel image, not the 48 enlarged.
    const QPixmap large = icon.pixmap(QSize(48, 48), 2.0);
    EXPECT_EQ(large.size(), QSize(96, 96));
    EXPECT_NE(large.toImage().convertToFormat(QImage::Format_ARGB32),
              icon.pixmap(QSize(48, 48), 1.0)
                  .toImage()
                  .scaled(96, 96)
                  .convertToFormat(QImage::Format_ARGB32));
}

} // namespace
