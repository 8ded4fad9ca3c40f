/*
 * Drives the About box through mouse clicks, keys and close requests, with a sound player and a
 * link opener that only record what they are asked for. The tests then compare the recorded sounds
 * and addresses, and the dialog's result and visibility, with what that way of closing should
 * leave. Others check the search for the help file, the web link, the layout of texts and buttons,
 * and the picture's frame pixel by pixel at several screen scales.
 */
#include "ui/dialogs/aboutdlg.h"

#include "app/picturelabel.h"
#include "app/resourcelookup.h"
#include "playback/isoundplayer.h"
#include "tests/common/controlnames.h"
#include "tests/common/dialogcoloursset.h"
#include "tests/common/framecheck.h"
#include "tests/common/scaledscreens.h"
#include "tests/common/workingfolder.h"
#include "ui/dialogs/weblink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps plays and stops in one list, in the order they come, so comparing the list also catches a
// sound too many or an unexpected stop.
class CRecordingSoundPlayer final : public ISoundPlayer
{
public:
    void PlaySound(const std::string& name) override { m_played.push_back(name); }
    void StopSound() override { m_played.push_back("(stop)"); }

    std::vector<std::string> m_played;
};

class AboutDlgTest : public ::testing::Test
{
protected:
    CRecordingSoundPlayer m_sounds;
    std::vector<QUrl> m_opened;
    UrlOpener m_opener = [this](const QUrl& url) { m_opened.push_back(url); };
};

using Sounds = std::vector<std::string>;

TEST_F(AboutDlgTest, OkClicksThenCloses)
{
    CAboutDlg dlg(m_sounds, m_opener);
    // open() returns at once, where exec() would block the test until the dialog closes.
    dlg.open();
    QTest::mouseClick(dlg.Button(CAboutDlg::kOK), Qt::LeftButton);

    EXPECT_EQ(m_sounds.m_played, Sounds{"Click"});
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(AboutDlgTest, EnterIsOkEvenWithTheFocusOnHelp)
{
    CAboutDlg dlg(m_sounds, m_opener);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.Button(CAboutDlg::kHelp)->setFocus();
    // The key goes to Help itself: a dialog's push button with the focus would normally take Enter
    // as its own click, which would put an address into m_opened.
    QTest::keyClick(dlg.Button(CAboutDlg::kHelp), Qt::Key_Return);

    EXPECT_EQ(m_sounds.m_played, Sounds{"Click"});
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(AboutDlgTest, TabVisitsOkThenHelpAndAScreenReaderNamesEveryControl)
{
    CAboutDlg dlg(m_sounds, m_opener);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(TabRound(),
              (std::vector<QWidget*>{dlg.Button(CAboutDlg::kOK), dlg.Button(CAboutDlg::kHelp)}));

    EXPECT_EQ(SpokenName(&dlg), "About The Tavoro Jukebox");
    const QStringList names = SpokenControlNames(dlg);
    // A control without a spoken name is listed as "(unnamed)", so this covers the ones not named
    // below.
    EXPECT_FALSE(names.contains("(unnamed)")) << names.join(" | ").toStdString();
    for (const char* picture : {"A jukebox", "The Tavoro name", "Music notes", "OK", "Help"})
        EXPECT_TRUE(names.contains(picture)) << picture;
}

TEST_F(AboutDlgTest, EscAndTheCloseBoxCloseSilently)
{
    {
        CAboutDlg dlg(m_sounds, m_opener);
        dlg.open();
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        // Rejected is 0, also the result of a dialog that is still open, so only this check proves
        // that Esc closed it.
        EXPECT_FALSE(dlg.isVisible());
    }
    {
        CAboutDlg dlg(m_sounds, m_opener);
        dlg.open();
        // close() sends the same close event as the window's close box.
        dlg.close();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_TRUE(m_sounds.m_played.empty());
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(AboutDlgTest, HelpClicksOnceOpensTheReadmeOfTheCurrentFolderAndCloses)
{
    QTemporaryDir folder;
    // Declared after folder and so destroyed before it, while the temporary folder still exists.
    const CWorkingFolder inFolder(QFile::encodeName(folder.path()).toStdString());
    ASSERT_TRUE(inFolder.Entered());
    {
        CAboutDlg dlg(m_sounds, m_opener);
        dlg.open();
        QTest::mouseClick(dlg.Button(CAboutDlg::kHelp), Qt::LeftButton);

        EXPECT_EQ(m_sounds.m_played, Sounds{"Click"});
        ASSERT_EQ(m_opened.size(), 1u);
        // No readme.txt is created in the folder; the address is expected all the same, as in the
        // last case of the search test.
        EXPECT_EQ(m_opened[0], QUrl::fromLocalFile(QDir(folder.path()).filePath("readme.txt")));
        EXPECT_TRUE(m_opened[0].isLocalFile());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_FALSE(dlg.isVisible());
    }
}

TEST_F(AboutDlgTest, TheStartFoldersReadmeWinsThenTheProgramsOwn)
{
    const struct
    {
        const char* szCase;
        // A trailing slash makes a folder of that name instead of a file.
        std::vector<const char*> files; // readme files that exist, under the temporary root
        const char* szFound;
    } cases[] = {
        {"start folder first", {"songs/readme.txt", "bin/readme.txt"}, "songs/readme.txt"},
        {"beside the program",
         {"bin/readme.txt", "share/doc/tavoro-jukebox/readme.txt"},
         "bin/readme.txt"},
        {"installed documentation",
         {"share/doc/tavoro-jukebox/readme.txt"},
         "share/doc/tavoro-jukebox/readme.txt"},
        {"a folder named readme.txt is no file",
         {"songs/readme.txt/", "bin/readme.txt"},
         "bin/readme.txt"},
        {"none: the start folder's, which does not open", {}, "songs/readme.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        QTemporaryDir root;
        const QDir dir(root.path());
        // The start folder and the program's folder. The documentation lies in share beside bin,
        // so the search has to go up from the program's folder; the result is compared as text,
        // without any ".." left in it.
        dir.mkpath("songs");
        dir.mkpath("bin");
        for (const char* file : c.files) {
            const QString path = dir.filePath(file);
            if (path.endsWith('/')) {
                dir.mkpath(path);
            } else {
                // Opening for writing creates an empty file but not its folders, which must exist
                // first.
                dir.mkpath(QFileInfo(path).path());
                QFile readme(path);
                ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
            }
        }
        EXPECT_EQ(CAboutDlg::FindHelpFile(dir.filePath("songs"), dir.filePath("bin")),
                  dir.filePath(c.szFound));
    }
}

TEST_F(AboutDlgTest, WebLinkOpensTheProductsWebSiteNamedInTheNotice)
{
    OpenTavoroWebSite(m_opener);

    ASSERT_EQ(m_opened.size(), 1u);
    const QUrl site = m_opened[0];
    EXPECT_EQ(site, TavoroWebSiteUrl());
    EXPECT_EQ(site.scheme(), "https");
    EXPECT_TRUE(site.isValid());

    CAboutDlg dlg(m_sounds, m_opener);
    // The notice may leave out the scheme and the last slash: a path of "/box/" is looked for as
    // "/box" right after the host. chopped(1) needs a path of at least one character.
    bool bNamed = false;
    for (const QLabel* label : dlg.findChildren<QLabel*>())
        bNamed = bNamed || label->text().contains(site.host() + site.path().chopped(1));
    EXPECT_TRUE(bNamed) << "the About box names " << site.toString().toStdString();
}

TEST_F(AboutDlgTest, HasItsCaptionTemplateSizeAndTexts)
{
    CAboutDlg dlg(m_sounds, m_opener);
    EXPECT_EQ(dlg.windowTitle(), "About The Tavoro Jukebox");
    EXPECT_EQ(dlg.size(), QSize(593, 279));
    QStringList texts;
    for (const QLabel* label : dlg.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("The Tavoro Jukebox Version 2.0"));
}

TEST_F(AboutDlgTest, EveryTextFitsItsControlAndEveryControlFitsTheBox)
{
    CAboutDlg dlg(m_sounds, m_opener);
    // geometry() is in the parent's coordinates, which for a direct child are the dialog's own.
    for (const QWidget* child : dlg.findChildren<QWidget*>()) {
        EXPECT_TRUE(dlg.rect().contains(child->geometry()))
            << child->metaObject()->className() << " at " << child->x() << "," << child->y();
    }
    const QList<QLabel*> labels = dlg.findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->text().isEmpty())
            continue;
        // The rectangle is the space the text takes, not clipped to the label: with no word-wrap
        // flag a long line makes it wider than contentsRect and the check fails.
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(label->contentsRect(), Qt::AlignLeft | Qt::AlignTop, label->text());
        EXPECT_LE(needed.width(), label->contentsRect().width()) << label->text().toStdString();
        EXPECT_LE(needed.height(), label->contentsRect().height()) << label->text().toStdString();
        for (const QLabel* other : labels) {
            // A label without text may overlap a text; two texts may not overlap.
            if (other != label && !other->text().isEmpty()) {
                EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                    << label->text().toStdString() << " / " << other->text().toStdString();
            }
        }
    }
}

TEST_F(AboutDlgTest, SkinnedButtonsKeepTheirTemplateCorners)
{
    CAboutDlg dlg(m_sounds, m_opener);
    EXPECT_EQ(dlg.Button(CAboutDlg::kHelp)->pos(), QPoint(12, 230));
    EXPECT_EQ(dlg.Button(CAboutDlg::kOK)->pos(), QPoint(449, 230));
    // The button size follows the skin's bitmap, so it is checked only when that bitmap can be
    // loaded; the corners hold either way.
    if (!LoadBitmapResource("OKU").isNull()) {
        EXPECT_EQ(dlg.Button(CAboutDlg::kOK)->size(), QSize(131, 40));
        EXPECT_EQ(dlg.Button(CAboutDlg::kHelp)->size(), QSize(131, 40));
    }
}

// The picture control that shows the jukebox, found by its spoken name.
CPictureLabel* JukeboxPicture(const CAboutDlg& dlg)
{
    for (CPictureLabel* picture : dlg.findChildren<CPictureLabel*>()) {
        if (picture->accessibleName() == QLatin1String("A jukebox"))
            return picture;
    }
    return nullptr;
}

// The colours of a sunken panel's sides (top, left, bottom, right) as the style draws them at
// scale 1 in that palette.
std::vector<QRgb> StylePanelColours(const QPalette& palette, QSize size)
{
    QLabel plain;
    plain.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    plain.setPalette(palette);
    plain.resize(size);
    const QImage image = plain.grab().toImage();
    // The middle of each side is sampled because the colours of two sides meet at the corners.
    const int x = size.width() / 2, y = size.height() / 2;
    return {image.pixel(x, 0), image.pixel(0, y), image.pixel(x, size.height() - 1),
            image.pixel(size.width() - 1, y)};
}

// At every scale of today's desktops the jukebox picture's sunken frame shows whole on all four
// sides, each as wide as the others, with the picture right inside it; at scale 1 and twice the
// scale the inside holds the picture's own pixels for that scale, one to one.
TEST_F(AboutDlgTest, PictureFrameIsWholeOnEverySideAtEveryScale)
{
    const CDialogColoursSet colours;
    for (double ratio : EveryRatio()) {
        CAboutDlg dlg(m_sounds, m_opener);
        ASSERT_TRUE(ShowAtRatio(dlg, ratio)) << "ratio " << ratio;
        const CPictureLabel* control = JukeboxPicture(dlg);
        ASSERT_NE(control, nullptr);
        const QImage picture = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const std::vector<QRgb> frame = StylePanelColours(control->palette(), control->size());
        // Same order as the colours in frame: k picks a side and its colour together.
        const ESide sides[] = {ESide::Top, ESide::Left, ESide::Bottom, ESide::Right};
        int widths[4] = {};
        for (int k = 0; k < 4; ++k) {
            const std::vector<QRgb> across =
                AcrossSide(picture, ratio, control->geometry(), sides[k]);
            // RGB32 pixels read back with alpha 255, so the frame colour gets it as well before
            // the comparison.
            const QRgb window = CDialogColoursSet::kBlue.rgb(), side = frame[k] | 0xff000000u;
            EXPECT_TRUE(FrameLineWhole(across, window, side, ratio))
                << "ratio " << ratio << ", " << SideName(sides[k]) << " side";
            widths[k] = FrameLineWidth(across, window, side);
        }
        EXPECT_TRUE(FrameSidesEven(widths)) << "ratio " << ratio;
        if (ratio == 1 || ratio == 2) {
            // Taking 1 off each side removes the frame. At ratio 2 an inside at (10, 20) of 100 by
            // 50 becomes (20, 40) of 200 by 100 device pixels.
            const QRect inside = control->geometry().adjusted(1, 1, -1, -1);
            const QRect device(inside.topLeft() * ratio, inside.size() * ratio);
            EXPECT_EQ(
                picture.copy(device),
                control->Picture().ForRatio(ratio).toImage().convertToFormat(QImage::Format_RGB32))
                << "ratio " << ratio;
        }
    }
}

} // namespace
