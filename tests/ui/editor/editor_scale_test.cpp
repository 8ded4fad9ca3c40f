// The editor at each screen scale of today's desktops: its song list keeps its thin frame on all
// four sides, with nothing of the dialog's blue between the frame and the rows, and its Save
// warning shows the jukebox's warning icon drawn for that scale.
#include "app/jukeboxstyle.h"
#include "app/resourcelookup.h"
#include "app/screenpicture.h"
#include "tests/common/applicationstyle.h"
#include "tests/common/dialogcoloursset.h"
#include "tests/common/framecheck.h"
#include "tests/common/scaledscreens.h"
#include "tests/ui/editor/editorfixture.h"

#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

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

// Answers every message box that opens while it lives, remembering the icon it showed.
class CBoxIconWatcher final
{
public:
    CBoxIconWatcher()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_icons.push_back(box->iconPixmap());
                m_ratios.push_back(box->devicePixelRatioF());
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start();
    }
    std::vector<QPixmap> m_icons;
    // The scale of the screen each box was on.
    std::vector<double> m_ratios;

private:
    QTimer m_timer;
};

// A Save that fails warns with the jukebox's own warning icon, with the pixels made for the
// scale of the screen the box is on: never Qt's 32-pixel bitmap enlarged.
TEST_F(CEditorTest, SaveWarningShowsTheWarningIconDrawnForItsScale)
{
    const CApplicationStyle look(new CJukeboxStyle);
    const CScreenPicture warning = LoadIconPicture(QStringLiteral("message-warning"));
    ASSERT_FALSE(warning.Doubled().isNull());
    for (double ratio : EveryRatio()) {
        auto dlg = OpenEditor();
        dlg->hide();
        ASSERT_TRUE(ShowAtRatio(*dlg, ratio)) << "ratio " << ratio;
        CBoxIconWatcher watcher;
        m_saveAnswer = m_folder.filePath(QStringLiteral("no-such-folder/songs.tvl"));
        dlg->Button(CPlayListDlg::kSave)->click();
        ASSERT_EQ(watcher.m_icons.size(), 1u) << "ratio " << ratio;
        ASSERT_EQ(watcher.m_ratios[0], ratio);
        const QPixmap& shown = watcher.m_icons[0];
        EXPECT_EQ(shown.devicePixelRatio(), ratio);
        EXPECT_EQ(
            shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            warning.ForRatio(ratio).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "ratio " << ratio;
    }
}

} // namespace
