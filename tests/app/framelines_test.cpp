// Frame lines filled as bands: the style's own frame at scale 1, and every side whole at every
// screen scale wherever the framed control lies in its window.
#include "app/framelines.h"
#include "tests/common/framecheck.h"
#include "tests/common/scaledscreens.h"

#include <QFrame>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QColor kWindow(0, 80, 143);
const QColor kContent(250, 236, 190);

// A frame painted with the filled lines, its content a child inside the frame, as a list's rows
// lie in their viewport.
class CFilledFrame final : public QFrame
{
public:
    CFilledFrame(QFrame::Shape shape, QFrame::Shadow shadow, QWidget* parent = nullptr)
        : QFrame(parent), m_content(this)
    {
        setFrameStyle(shape | shadow);
        QPalette palette = m_content.palette();
        palette.setColor(QPalette::Window, kContent);
        m_content.setPalette(palette);
        m_content.setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FillFrameLines(painter, frameRect(), StyleFrameLineColours(*this));
    }
    void resizeEvent(QResizeEvent*) override { m_content.setGeometry(contentsRect()); }

private:
    QWidget m_content;
};

// The same frame as the style draws it.
QImage StyleFrame(QFrame::Shape shape, QFrame::Shadow shadow, QSize size,
                  const QPalette& palette = QPalette())
{
    QFrame frame;
    frame.setFrameStyle(shape | shadow);
    frame.setPalette(palette);
    frame.resize(size);
    return frame.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The ring of a frame one pixel wide.
std::vector<QRgb> Ring(const QImage& image)
{
    std::vector<QRgb> ring;
    for (int x = 0; x < image.width(); ++x) {
        ring.push_back(image.pixel(x, 0));
        ring.push_back(image.pixel(x, image.height() - 1));
    }
    for (int y = 1; y + 1 < image.height(); ++y) {
        ring.push_back(image.pixel(0, y));
        ring.push_back(image.pixel(image.width() - 1, y));
    }
    return ring;
}

const struct
{
    const char* szWhat;
    QFrame::Shape shape;
    QFrame::Shadow shadow;
} kFrames[] = {
    {"a list's styled panel", QFrame::StyledPanel, QFrame::Sunken},
    {"a picture's sunken panel", QFrame::Panel, QFrame::Sunken},
    {"a raised panel", QFrame::Panel, QFrame::Raised},
};

TEST(FrameLines, AtScaleOneTheyAreTheStylesOwnFrame)
{
    const QSize size(37, 23);
    for (const auto& kind : kFrames) {
        CFilledFrame filled(kind.shape, kind.shadow);
        filled.resize(size);
        ASSERT_EQ(filled.frameWidth(), 1) << kind.szWhat;
        const QImage own = filled.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(Ring(own), Ring(StyleFrame(kind.shape, kind.shadow, size))) << kind.szWhat;
    }
}

// At fractional scales a control's edges fall on whole device pixels differently at each place
// in the window: every side stays whole at every place and every scale.
TEST(FrameLines, EverySideIsWholeAtEveryScaleAndPlace)
{
    const QSize size(61, 47);
    for (double ratio : EveryRatio()) {
        for (const auto& kind : kFrames) {
            QWidget window;
            QPalette palette = window.palette();
            palette.setColor(QPalette::Window, kWindow);
            window.setPalette(palette);
            window.setAutoFillBackground(true);
            window.resize(200, 120);
            std::vector<CFilledFrame*> frames;
            // Four places, each a pixel further on than the last in both directions.
            for (const QPoint place :
                 {QPoint(5, 5), QPoint(71, 6), QPoint(7, 62), QPoint(73, 63)}) {
                auto* frame = new CFilledFrame(kind.shape, kind.shadow, &window);
                frame->setGeometry(QRect(place, size));
                frames.push_back(frame);
            }
            const QImage style = StyleFrame(kind.shape, kind.shadow, size, window.palette());
            const QRgb sideColours[4] = {style.pixel(size.width() / 2, 0),
                                         style.pixel(0, size.height() / 2),
                                         style.pixel(size.width() / 2, size.height() - 1),
                                         style.pixel(size.width() - 1, size.height() / 2)};
            ASSERT_TRUE(ShowAtRatio(window, ratio)) << "ratio " << ratio;
            const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (const CFilledFrame* frame : frames) {
                const ESide sides[] = {ESide::Top, ESide::Left, ESide::Bottom, ESide::Right};
                for (int k = 0; k < 4; ++k) {
                    EXPECT_TRUE(FrameLineWhole(
                        AcrossSide(picture, ratio, frame->geometry(), sides[k], 2, 3),
                        kWindow.rgb(), sideColours[k] | 0xff000000u, ratio))
                        << kind.szWhat << " at " << frame->x() << "," << frame->y() << ", ratio "
                        << ratio << ", " << SideName(sides[k]) << " side";
                }
            }
        }
    }
}

} // namespace
