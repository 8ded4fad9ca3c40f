#include "ui/dialogs/aboutdlg.h"

#include "app/resourcelookup.h"
#include "playback/isoundplayer.h"
#include "tests/common/controlnames.h"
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
        EXPECT_FALSE(dlg.isVisible());
    }
    {
        CAboutDlg dlg(m_sounds, m_opener);
        dlg.open();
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
    const CWorkingFolder inFolder(QFile::encodeName(folder.path()).toStdString());
    ASSERT_TRUE(inFolder.Entered());
    {
        CAboutDlg dlg(m_sounds, m_opener);
        dlg.open();
        QTest::mouseClick(dlg.Button(CAboutDlg::kHelp), Qt::LeftButton);

        EXPECT_EQ(m_sounds.m_played, Sounds{"Click"});
        ASSERT_EQ(m_opened.size(), 1u);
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
        dir.mkpath("songs");
        dir.mkpath("bin");
        for (const char* file : c.files) {
            const QString path = dir.filePath(file);
            if (path.endsWith('/')) {
                dir.mkpath(path);
            } else {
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
    for (const QWidget* child : dlg.findChildren<QWidget*>()) {
        EXPECT_TRUE(dlg.rect().contains(child->geometry()))
            << child->metaObject()->className() << " at " << child->x() << "," << child->y();
    }
    const QList<QLabel*> labels = dlg.findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->text().isEmpty())
            continue;
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(label->contentsRect(), Qt::AlignLeft | Qt::AlignTop, label->text());
        EXPECT_LE(needed.width(), label->contentsRect().width()) << label->text().toStdString();
        EXPECT_LE(needed.height(), label->contentsRect().height()) << label->text().toStdString();
        for (const QLabel* other : labels) {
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
    if (!LoadBitmapResource("OKU").isNull()) {
        EXPECT_EQ(dlg.Button(CAboutDlg::kOK)->size(), QSize(131, 40));
        EXPECT_EQ(dlg.Button(CAboutDlg::kHelp)->size(), QSize(131, 40));
    }
}

} // namespace
