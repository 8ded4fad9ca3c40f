// The dancer's picture control paints from a composed panel instead of a framed label. It must
// look exactly as a sunken-panel label with the picture centred did, for every picture, also
// after a colour change; a new picture is painted at once, the picture already shown not again.
#include "app/resourcelookup.h"
#include "app/screenpicture.h"
#include "tests/common/paintcounter.h"
#include "tests/common/scaledscreens.h"
#include "ui/jukebox/dancer.h"
#include "ui/jukebox/dancerpicture.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// The control as the window used to make it: a label with a sunken panel frame two pixels wide.
class CFramedLabel final
{
public:
    explicit CFramedLabel(const QSize& size)
    {
        m_label.resize(size);
        m_label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_label.setLineWidth(2);
        m_label.setAlignment(Qt::AlignCenter);
    }
    QImage Render(const QPixmap& picture, const QPalette& palette)
    {
        m_label.setPalette(palette);
        if (picture.isNull())
            m_label.clear();
        else
            m_label.setPixmap(picture);
        return m_label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private:
    QLabel m_label;
};

QImage Render(CDancerPicture& control, const CScreenPicture& picture)
{
    control.ShowPicture(picture);
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window's size of the control: 97 x 165 dialog units in "Comic Sans MS" 8 pt.
const QSize kControlSize(170, 309);

TEST(DancerPicture, LooksLikeTheFramedLabelForEveryPictureAndColour)
{
    std::vector<CScreenPicture> pictures{CScreenPicture()};
    for (bool male : {false, true}) {
        for (int k = 0; k < CDancerAnimation::kPicturesPerSet; ++k) {
            pictures.push_back(LoadScreenPicture(CDancerAnimation::PictureName(male, k)));
            ASSERT_FALSE(pictures.back().IsNull()) << "picture " << k << " male " << male;
        }
    }
    // A picture larger than the panel, centred over the frame.
    QPixmap large(kControlSize + QSize(40, 40));
    large.fill(Qt::darkCyan);
    pictures.push_back(CScreenPicture(large, QPixmap()));

    CDancerPicture control;
    control.resize(kControlSize);
    CFramedLabel label(kControlSize);
    QPalette yellow = control.palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 192));
    for (const QPalette& palette : {control.palette(), yellow}) {
        control.setPalette(palette);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // Twice: the second paint comes from the composed panel kept from the first.
            EXPECT_EQ(Render(control, pictures[i]), label.Render(pictures[i].Base(), palette))
                << "picture " << i;
            EXPECT_EQ(Render(control, pictures[i]), label.Render(pictures[i].Base(), palette))
                << "picture " << i << " again";
        }
    }
}

// Where a picture stands inside a larger image, searched around an expected place; an invalid
// point when it is not there to the pixel.
QPoint FindPicture(const QImage& image, const QImage& picture, QPoint around)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint at = around + QPoint(dx, dy);
            if (image.copy(QRect(at, picture.size())) == picture)
                return at;
        }
    }
    return QPoint(-1, -1);
}

// At every scale the panel shows its frame and, centred inside it, the whole picture with the
// pixels for that scale copied one to one: the resource's own at ratio 1, its drawing at twice
// the size at ratio 2, that drawing reduced between. Not a corner of it enlarged.
TEST(DancerPicture, ShowsTheWholePictureForTheScaleAtEveryDevicePixelRatio)
{
    const CScreenPicture picture = LoadScreenPicture(CDancerAnimation::PictureName(false, 2));
    ASSERT_FALSE(picture.IsNull());
    ASSERT_FALSE(picture.Doubled().isNull());
    for (double ratio : {1.0, 1.25, 1.5, 2.0}) {
        CDancerPicture control;
        control.resize(kControlSize);
        control.ShowPicture(picture);
        ASSERT_TRUE(ShowAtRatio(control, ratio)) << "ratio " << ratio;
        CDancerPicture empty;
        empty.resize(kControlSize);
        ASSERT_TRUE(ShowAtRatio(empty, ratio)) << "ratio " << ratio;

        const QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), (QSizeF(kControlSize) * ratio).toSize()) << "ratio " << ratio;
        const QImage pixels =
            picture.ForRatio(ratio).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(pixels.size(), (QSizeF(picture.Size()) * ratio).toSize()) << "ratio " << ratio;
        const QPoint at = FindPicture(
            shown, pixels,
            QPoint((shown.width() - pixels.width()) / 2, (shown.height() - pixels.height()) / 2));
        ASSERT_NE(at, QPoint(-1, -1)) << "ratio " << ratio << ": picture not shown whole";
        // Around the picture: the empty panel, frame and all.
        QImage expected = empty.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x)
                expected.setPixel(at + QPoint(x, y), pixels.pixel(x, y));
        }
        EXPECT_EQ(shown, expected) << "ratio " << ratio;
    }
}

TEST(DancerPicture, PaintsANewPictureAtOnceAndTheSamePictureNotAgain)
{
    const CScreenPicture first = LoadScreenPicture(CDancerAnimation::PictureName(false, 1));
    const CScreenPicture second = LoadScreenPicture(CDancerAnimation::PictureName(false, 2));
    CDancerPicture control;
    control.resize(kControlSize);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    CPaintCounter counter;
    control.installEventFilter(&counter);

    const struct
    {
        const char* szWhat;
        CScreenPicture picture;
        int nPaintsAfter;
    } steps[] = {
        {"a new picture", first, 1},
        {"the same picture", first, 1},
        {"a copy of it", CScreenPicture(first), 1},
        {"another picture", second, 2},
        {"no picture", CScreenPicture(), 3},
        {"no picture again", CScreenPicture(), 3},
        {"the first again", first, 4},
    };
    for (const auto& step : steps) {
        control.ShowPicture(step.picture);
        EXPECT_EQ(counter.m_nPaints, step.nPaintsAfter) << step.szWhat;
        EXPECT_EQ(control.Picture().CacheKey(), step.picture.CacheKey()) << step.szWhat;
    }
    // An exposure still paints it.
    control.repaint();
    EXPECT_EQ(counter.m_nPaints, 5);
}

} // namespace
