// The jukebox window's dancer over a run of ticks: every tick chooses the picture in the
// animation's order and the screen then shows exactly that picture, but a tick whose picture is
// the one already shown paints nothing.
#include "app/resourcelookup.h"
#include "app/screenpicture.h"
#include "app/skinbutton.h"
#include "tests/common/paintcounter.h"
#include "tests/ui/jukebox/jukeboxdlgfixture.h"
#include "ui/jukebox/dancer.h"
#include "ui/jukebox/dancerpicture.h"
#include "ui/jukebox/jukeboxdlg.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class JukeboxDlgDancerTest : public JukeboxDlgFixture
{
protected:
    JukeboxDlgDancerTest() : JukeboxDlgFixture(QStringLiteral("tavoro-dancer-test")) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(JukeboxDlgFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeSongFiles({"a.mp3", "b.mp3"}));
        Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
        m_panel = m_dlg->findChild<CDancerPicture*>();
        ASSERT_NE(m_panel, nullptr);
        m_panel->installEventFilter(&m_paints);
        m_nShownKey = m_dlg->ShownPicture().cacheKey();
    }

    // What the window pushed to the screen where the panel is.
    QImage PanelOnScreen() const
    {
        const QRect area = m_panel->geometry();
        return m_dlg->screen()
            ->grabWindow(m_dlg->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The panel as the control draws a picture, in the window's colours.
    QImage PanelShowing(const CScreenPicture& picture) const
    {
        CDancerPicture panel;
        panel.setPalette(m_panel->palette());
        panel.resize(m_panel->size());
        panel.ShowPicture(picture);
        return panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // One tick, checked: the animation's choice is set and on screen, and it was painted only
    // if it differs from the picture the tick found.
    void TickAndCheck(const char* szWhen, int nTick)
    {
        m_model.Step();
        const int nPaintsBefore = m_paints.m_nPaints;
        m_dlg->OnTimer();
        ExpectShown(m_model.PictureToShow(m_dlg->Controller().IsOn()), nPaintsBefore, szWhen,
                    nTick);
    }
    void ExpectShown(int k, int nPaintsBefore, const char* szWhen, int nTick)
    {
        const QPixmap chosen = m_dlg->DancerPicture(m_dlg->IsMale(), k);
        ASSERT_FALSE(chosen.isNull());
        EXPECT_EQ(m_dlg->ShownPicture().cacheKey(), chosen.cacheKey())
            << szWhen << ", tick " << nTick << ": picture " << k;
        EXPECT_EQ(PanelOnScreen(), PanelShowing(LoadScreenPicture(
                                       CDancerAnimation::PictureName(m_dlg->IsMale(), k))))
            << szWhen << ", tick " << nTick << ": picture " << k;
        const bool bChanged = chosen.cacheKey() != m_nShownKey;
        EXPECT_EQ(m_paints.m_nPaints - nPaintsBefore, bChanged ? 1 : 0)
            << szWhen << ", tick " << nTick << ": picture " << k;
        m_nShownKey = chosen.cacheKey();
        ++m_nChanges[bChanged];
    }
    void Run(const char* szWhen, int nTicks)
    {
        for (int tick = 1; tick <= nTicks; ++tick)
            TickAndCheck(szWhen, tick);
    }
    void PressPower(const char* szWhen)
    {
        const int nPaintsBefore = m_paints.m_nPaints;
        m_dlg->Button(CJukeboxDlg::kTurnOn)->click();
        const bool bOn = m_dlg->Controller().IsOn();
        ExpectShown(m_model.PictureToShow(bOn), nPaintsBefore, szWhen, 0);
    }

    CDancerPicture* m_panel = nullptr;
    CPaintCounter m_paints;
    // The window's animation as it should run, beside it.
    CDancerAnimation m_model;
    qint64 m_nShownKey = 0;
    int m_nChanges[2] = {0, 0};
};

TEST_F(JukeboxDlgDancerTest, EveryTickShowsItsChoiceAndPaintsOnlyAChange)
{
    Run("off", 10);
    PressPower("turning on");
    Run("on", 13);
    m_dlg->OnSysCommand(CJukeboxDlg::kCmdChangeDancer);
    Run("after Change Dancer", 7);
    PressPower("turning off");
    Run("off again", 5);
    m_dlg->OnSysCommand(CJukeboxDlg::kCmdChangeDancer);
    Run("off, after Change Dancer", 4);
    PressPower("turning on again");
    Run("on again", 9);
    // The run held both kinds of tick: most paint nothing.
    EXPECT_GT(m_nChanges[true], 8);
    EXPECT_GT(m_nChanges[false], 2 * m_nChanges[true]);
}

TEST_F(JukeboxDlgDancerTest, AnExposedPanelIsPaintedAgain)
{
    const int nPaintsBefore = m_paints.m_nPaints;
    m_dlg->hide();
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    QTest::qWait(0);
    EXPECT_GT(m_paints.m_nPaints, nPaintsBefore);
    EXPECT_EQ(PanelOnScreen(), PanelShowing(m_panel->Picture()));
}

} // namespace
