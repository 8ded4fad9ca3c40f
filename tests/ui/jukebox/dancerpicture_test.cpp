// The dancer's picture control paints from a composed panel instead of a framed label. It must
// look exactly as a sunken-panel label with the picture centred did, for every picture, also
// after a colour change; a new picture is painted at once, the picture already shown not again.
#include "app/resourcelookup.h"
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

QImage Render(CDancerPicture& control, const QPixmap& picture)
{
    control.ShowPicture(picture);
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window's size of the control: 97 x 165 dialog units in "Comic Sans MS" 8 pt.
const QSize kControlSize(170, 309);

TEST(DancerPicture, LooksLikeTheFramedLabelForEveryPictureAndColour)
{
    std::vector<QPixmap> pictures{QPixmap()};
    for (bool male : {false, true}) {
        for (int k = 0; k < CDancerAnimation::kPicturesPerSet; ++k) {
            pictures.push_back(LoadBitmapResource(CDancerAnimation::PictureName(male, k)));
            ASSERT_FALSE(pictures.back().isNull()) << "picture " << k << " male " << male;
        }
    }
    // A picture larger than the panel, centred over the frame.
    QPixmap large(kControlSize + QSize(40, 40));
    large.fill(Qt::darkCyan);
    pictures.push_back(large);

    CDancerPicture control;
    control.resize(kControlSize);
    CFramedLabel label(kControlSize);
    QPalette yellow = control.palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 192));
    for (const QPalette& palette : {control.palette(), yellow}) {
        control.setPalette(palette);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // Twice: the second paint comes from the composed panel kept from the first.
            EXPECT_EQ(Render(control, pictures[i]), label.Render(pictures[i], palette))
                << "picture " << i;
            EXPECT_EQ(Render(control, pictures[i]), label.Render(pictures[i], palette))
                << "picture " << i << " again";
        }
    }
}

// The mean difference of two pictures of the same size, per colour channel (0 to 255).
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

// At every scale the panel shows the whole picture centred in its frame, as the framed label
// shows it at that scale (the two may smooth the enlarged picture differently): not a corner of
// it enlarged.
TEST(DancerPicture, ShowsTheWholePanelAtEveryDevicePixelRatio)
{
    const QPixmap picture = LoadBitmapResource(CDancerAnimation::PictureName(false, 2));
    ASSERT_FALSE(picture.isNull());
    for (double ratio : {1.0, 1.25, 1.5, 2.0}) {
        CDancerPicture control;
        control.resize(kControlSize);
        control.ShowPicture(picture);
        ASSERT_TRUE(ShowAtRatio(control, ratio)) << "ratio " << ratio;
        QLabel label;
        label.resize(kControlSize);
        label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label.setLineWidth(2);
        label.setAlignment(Qt::AlignCenter);
        label.setPixmap(picture);
        ASSERT_TRUE(ShowAtRatio(label, ratio)) << "ratio " << ratio;

        const QImage shown = control.grab().toImage();
        const QImage expected = label.grab().toImage();
        ASSERT_EQ(shown.size(), (QSizeF(kControlSize) * ratio).toSize()) << "ratio " << ratio;
        ASSERT_EQ(shown.size(), expected.size()) << "ratio " << ratio;
        EXPECT_LT(MeanDifference(shown, expected), 4.0) << "ratio " << ratio;
    }
}

class CPaintCounter final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_nPaints;
        return QObject::eventFilter(watched, event);
    }
    int m_nPaints = 0;
};

TEST(DancerPicture, PaintsANewPictureAtOnceAndTheSamePictureNotAgain)
{
    const QPixmap first = LoadBitmapResource(CDancerAnimation::PictureName(false, 1));
    const QPixmap second = LoadBitmapResource(CDancerAnimation::PictureName(false, 2));
    CDancerPicture control;
    control.resize(kControlSize);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    CPaintCounter counter;
    control.installEventFilter(&counter);

    const struct
    {
        const char* szWhat;
        QPixmap picture;
        int nPaintsAfter;
    } steps[] = {
        {"a new picture", first, 1},         {"the same picture", first, 1},
        {"a copy of it", QPixmap(first), 1}, {"another picture", second, 2},
        {"no picture", QPixmap(), 3},        {"no picture again", QPixmap(), 3},
        {"the first again", first, 4},
    };
    for (const auto& step : steps) {
        control.ShowPicture(step.picture);
        EXPECT_EQ(counter.m_nPaints, step.nPaintsAfter) << step.szWhat;
        EXPECT_EQ(control.Picture().cacheKey(), step.picture.cacheKey()) << step.szWhat;
    }
    // An exposure still paints it.
    control.repaint();
    EXPECT_EQ(counter.m_nPaints, 5);
}

} // namespace
