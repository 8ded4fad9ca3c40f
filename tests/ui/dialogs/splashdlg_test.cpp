/*
 * Checks which picture the splash shows for a language code, how its window looks and sounds to a
 * screen reader, and what ends it: its own timer, or earlier a left click, a key or a close
 * request. The constructor's third argument is the time-out in milliseconds. Tests that need the
 * timer to run out pass a short one and let the event loop run, while the others rely on the
 * longer default. QTEST_QPA_MOUSE_HANDLING must be defined before QTest is first included, so the
 * order of the includes matters.
 */
#include "ui/dialogs/splashdlg.h"

#include "app/resourcelookup.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
// Mouse clicks go through the window system, so they land on whatever widget lies under them.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>
#include <gtest/gtest.h>

// After QTest, whose mouse handling the definition above chooses.
#include "tests/common/controlnames.h"

#include <functional>

namespace {

TEST(SplashDlgTest, ThePictureFollowsTheLanguageCode)
{
    struct Case
    {
        int nLanguage;
        const char* szPicture;
    };
    // Codes 1 and 2 share picture 202, and it is also the fallback for codes outside the table's
    // range, such as 0, -5 and 42.
    const Case cases[] = {
        {1, "202"},
        {2, "202"},
        {3, "SPLASH-FRENCH"},
        {4, "SPLASH-GERMAN"},
        {6, "SPLASH-SPANISH"},
        {15, "SPLASH-JAPAN"},
        {0, "202"},
        {-5, "202"},
        {42, "202"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSplashDlg::PictureNameFor(c.nLanguage), c.szPicture) << c.nLanguage;

        CSplashDlg dlg(c.nLanguage);
        const QPixmap expected = LoadBitmapResource(QString::fromLatin1(c.szPicture));
        EXPECT_EQ(dlg.Picture().isNull(), expected.isNull()) << c.nLanguage;
        if (!expected.isNull()) {
            EXPECT_EQ(dlg.Picture().toImage(), expected.toImage()) << c.nLanguage;
        }
        // The localized pictures are not among the resources: their splash stays empty.
        if (c.szPicture != QLatin1String("202")) {
            EXPECT_TRUE(dlg.Picture().isNull()) << c.nLanguage;
        }
        // The size does not come from the picture: a splash whose picture is null is 320 by 240 as
        // well.
        EXPECT_EQ(dlg.size(), QSize(320, 240));
    }
}

TEST(SplashDlgTest, IsABorderlessWindowCentredOnTheScreen)
{
    CSplashDlg dlg(1);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dlg.windowTitle(), "The Tavoro Jukebox");
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The distance is the horizontal plus the vertical offset, so one pixel of rounding in both
    // directions, 1 + 1 = 2, still passes.
    EXPECT_LE((dlg.frameGeometry().center() - screenCentre).manhattanLength(), 2);
}

TEST(SplashDlgTest, AScreenReaderHearsWhatThePictureShows)
{
    CSplashDlg dlg(1);
    EXPECT_EQ(SpokenName(&dlg), "The Tavoro Jukebox");
    EXPECT_EQ(SpokenControlNames(dlg), QStringList{"The Tavoro Jukebox is starting"});
}

TEST(SplashDlgTest, ClosesByItselfWhenItsTimeIsUp)
{
    CSplashDlg dlg(1, nullptr, 100);
    dlg.show();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }, 5000));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(SplashDlgTest, NeverEndsBeforeItsTime)
{
    // A coarse timer would fire up to 5 % (here 100 ms) early about every other run.
    constexpr int kTimeoutMs = 2000;
    QElapsedTimer clock;
    // Started before the splash exists, so the measured time cannot be shorter than the timer's
    // own run.
    clock.start();
    CSplashDlg dlg(1, nullptr, kTimeoutMs);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }, 4 * kTimeoutMs));
    EXPECT_GE(clock.elapsed(), kTimeoutMs);
}

TEST(SplashDlgTest, WaitsItsFullTimeByDefault)
{
    CSplashDlg dlg(1);
    dlg.show();
    // Shows just that the default time-out is longer than 300 ms, not how long it is.
    QTest::qWait(300);
    EXPECT_TRUE(dlg.isVisible());
}

TEST(SplashDlgTest, EndsEarlyOnALeftClickEnterEscOrClose)
{
    struct Case
    {
        const char* what;
        std::function<void(CSplashDlg&)> act;
        QDialog::DialogCode result;
    };
    const Case cases[] = {
        {"left click on the picture",
         [](CSplashDlg& dlg) { QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(160, 120)); },
         QDialog::Accepted},
        {"Enter", [](CSplashDlg& dlg) { QTest::keyClick(&dlg, Qt::Key_Return); },
         QDialog::Accepted},
        {"Esc", [](CSplashDlg& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); }, QDialog::Rejected},
        {"close request", [](CSplashDlg& dlg) { dlg.close(); }, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        CSplashDlg dlg(1, nullptr, 150);
        dlg.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg)) << c.what;
        c.act(dlg);
        EXPECT_FALSE(dlg.isVisible()) << c.what;
        EXPECT_EQ(dlg.result(), c.result) << c.what;

        // The stopped time-out must not end the splash a second time.
        int nFinished = 0;
        // Connected after the splash has ended, so the first finished signal is not counted. The
        // 300 ms wait is twice the 150 ms time-out, long enough for a timer still running to fire.
        QObject::connect(&dlg, &QDialog::finished, [&] { ++nFinished; });
        QTest::qWait(300);
        EXPECT_EQ(nFinished, 0) << c.what;
    }
}

TEST(SplashDlgTest, ARightClickDoesNotEndIt)
{
    CSplashDlg dlg(1);
    dlg.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The same point as in the left-click case, so the button is the one difference.
    QTest::mouseClick(&dlg, Qt::RightButton, {}, QPoint(160, 120));
    EXPECT_TRUE(dlg.isVisible());
}

} // namespace
