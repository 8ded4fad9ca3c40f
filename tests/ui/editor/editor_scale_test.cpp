// The editor at each screen scale of today's desktops: its song list keeps its thin frame on all
// four sides, with nothing of the dialog's blue between the frame and the rows.
#include "tests/common/dialogcoloursset.h"
#include "tests/common/framecheck.h"
#include "tests/common/scaledscreens.h"
#include "tests/ui/editor/editorfixture.h"

#include <QListWidget>

namespace {

// The colour of the frame the style draws around a list box at scale 1.
QRgb StyleListFrameColour(const QPalette& palette, QSize size)
{
    QListWidget plain;
    plain.setPalette(palette);
    plain.resize(size);
    return plain.grab().toImage().pixel(0, size.height() / 2) | 0xff000000u;
}

TEST_F(CEditorTest, SongListFrameIsWholeOnEverySideAtEveryScale)
{
    AddSongs({"/m/Alpha.mp3", "/m/Beta.mp3", "/m/Gamma.mp3"});
    const CDialogColoursSet colours;
    for (double ratio : EveryRatio()) {
        CPlayListDlg dlg(m_songs, m_app, m_sounds, m_controller);
        ASSERT_TRUE(ShowAtRatio(dlg, ratio)) << "ratio " << ratio;
        const QImage picture = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb frame = StyleListFrameColour(dlg.List()->palette(), dlg.List()->size());
        ASSERT_NE(frame, CDialogColoursSet::kBlue.rgb());
        for (ESide side : {ESide::Top, ESide::Left, ESide::Bottom, ESide::Right}) {
            EXPECT_TRUE(FrameLineWhole(AcrossSide(picture, ratio, dlg.List()->geometry(), side),
                                       CDialogColoursSet::kBlue.rgb(), frame, ratio))
                << "ratio " << ratio << ", " << SideName(side) << " side";
        }
    }
}

} // namespace
