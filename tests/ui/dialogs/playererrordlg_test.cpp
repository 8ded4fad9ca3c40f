/*
 * Checks the dialog that offers to fetch a newer media player. The dialog takes a callback for
 * opening a URL, and the tests pass either an empty one or one that records its calls, so no page
 * is opened. Accepting the dialog must call it once with UpdateSiteUrl(), while the ways of
 * rejecting it must not call it. The helpers find buttons by their visible text and send keys to
 * the dialog itself, which leaves the choice of button to its default-button handling.
 */
#include "ui/dialogs/playererrordlg.h"

#include "tests/common/controlnames.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Matches the whole caption and gives back nullptr when no button has it. Several callers use the
// result unchecked, so the captions in this file have to change together with the dialog's.
QPushButton* ButtonByText(const QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Focus reaches a button only in the active window.
void FocusButton(QDialog& dialog, const QString& text)
{
    QApplication::setActiveWindow(&dialog);
    ButtonByText(dialog, text)->setFocus();
}

// The key goes to the dialog, not to the focused widget, so Enter reaches QDialog's own key
// handling, which clicks the current default button. The call is synchronous: the click has been
// handled when it returns.
void PressKey(QDialog& dialog, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
}

TEST(PlayerErrorDlgTest, ShowsTheTemplatesTextsAtTheirPlaces)
{
    CPlayerErrorDlg dialog([](const QUrl&) {});
    EXPECT_EQ(dialog.windowTitle(), "Error:");
    // 186 x 52 dialog units of MS Sans Serif 8 (6 x 13 base units), fixed.
    EXPECT_EQ(dialog.minimumSize(), QSize(279, 84));
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height: 186 * 6 / 4 = 279, and 52 * 13 / 8 = 84.5, cut to 84.
    EXPECT_EQ(dialog.maximumSize(), QSize(279, 84));

    QPushButton* ok = ButtonByText(dialog, "Get Media Player");
    QPushButton* exit = ButtonByText(dialog, "Exit");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(ok->geometry(), QRect(147, 50, 121, 22));
    EXPECT_EQ(exit->geometry(), QRect(10, 50, 75, 22));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(exit->isDefault());

    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(),
              "This program requires a newer version of the Microsoft Windows Media Player.");
    // The label shares its outer edges with the buttons, x 10 and 147 + 121 = 268, and ends at y
    // 48, two pixels above them.
    EXPECT_EQ(labels[0]->geometry(), QRect(10, 11, 258, 37));
    EXPECT_TRUE(labels[0]->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(labels[0]->wordWrap());
}

TEST(PlayerErrorDlgTest, TabVisitsTheButtonsInTheTemplatesOrderAndEachControlHasAName)
{
    CPlayerErrorDlg dialog([](const QUrl&) {});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(TabRound(), (std::vector<QWidget*>{ButtonByText(dialog, "Get Media Player"),
                                                 ButtonByText(dialog, "Exit")}));
    EXPECT_EQ(SpokenName(&dialog), "Error:");
    // These names are in alphabetical order, so Exit comes first here although it is second in the
    // tab round.
    EXPECT_EQ(SpokenControlNames(dialog),
              QStringList({"Exit", "Get Media Player",
                           "This program requires a newer version of the Microsoft Windows Media "
                           "Player."}));
}

TEST(PlayerErrorDlgTest, OnlyGetMediaPlayerOpensTheInstallPage)
{
    const struct
    {
        const char* szCase;
        std::function<void(CPlayerErrorDlg&)> act;
        bool bOpens;
        int nResult;
    } cases[] = {
        {"Get Media Player",
         [](CPlayerErrorDlg& d) { ButtonByText(d, "Get Media Player")->click(); }, true,
         QDialog::Accepted},
        {"Enter", [](CPlayerErrorDlg& d) { PressKey(d, Qt::Key_Return); }, true, QDialog::Accepted},
        {"Exit", [](CPlayerErrorDlg& d) { ButtonByText(d, "Exit")->click(); }, false,
         QDialog::Rejected},
        {"Enter on the focused Exit",
         [](CPlayerErrorDlg& d) {
             // An auto-default button becomes the default when it gets the focus, so Enter must
             // now press Exit instead of Get Media Player.
             FocusButton(d, "Exit");
             PressKey(d, Qt::Key_Return);
         },
         false, QDialog::Rejected},
        {"Enter back on Get Media Player",
         [](CPlayerErrorDlg& d) {
             // Moves the focus away and back, to show that the default role returns with it.
             FocusButton(d, "Exit");
             FocusButton(d, "Get Media Player");
             PressKey(d, Qt::Key_Return);
         },
         true, QDialog::Accepted},
        {"Esc", [](CPlayerErrorDlg& d) { PressKey(d, Qt::Key_Escape); }, false, QDialog::Rejected},
        {"close box", [](CPlayerErrorDlg& d) { d.close(); }, false, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        std::vector<QUrl> opened;
        CPlayerErrorDlg dialog([&opened](const QUrl& url) { opened.push_back(url); });
        // QDialog::Rejected is 0, which is also the result a new dialog starts with. With -1 in
        // place, a dialog that ended without setting a result fails the check below.
        dialog.setResult(-1);
        dialog.show();
        c.act(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.nResult);
        if (c.bOpens) {
            // An assertion, because the next line indexes the vector. The count also catches a
            // page opened twice.
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], CPlayerErrorDlg::UpdateSiteUrl());
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
}

TEST(PlayerErrorDlgTest, EveryTextFitsAtTheDesktopsFontSizes)
{
    const QFont desktopFont = QApplication::font();
    for (int nPoints = 9; nPoints <= 12; ++nPoints) {
        SCOPED_TRACE(nPoints);
        QFont font = desktopFont;
        font.setPointSize(nPoints);
        QApplication::setFont(font);
        CPlayerErrorDlg dialog([](const QUrl&) {});
        // The dialog keeps its own 8 points whatever the application font is, which is why its
        // fixed size can hold the texts.
        EXPECT_EQ(dialog.font().pointSize(), 8);
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            const QFontMetrics metrics(button->font());
            // A push button's frame and padding take a few pixels on each side.
            EXPECT_LE(metrics.horizontalAdvance(button->text()) + 8, button->width())
                << button->text().toStdString();
            EXPECT_LE(metrics.height() + 4, button->height()) << button->text().toStdString();
        }
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            // The text is wrapped at the label's width, so too much text shows up as extra height
            // and a single word that is too long as extra width.
            const QRect needed =
                QFontMetrics(label->font())
                    .boundingRect(label->contentsRect(), Qt::AlignHCenter | Qt::TextWordWrap,
                                  label->text());
            EXPECT_LE(needed.height(), label->contentsRect().height());
            EXPECT_LE(needed.width(), label->contentsRect().width());
        }
    }
    // The font belongs to the whole application, so later tests would inherit 12 points without
    // this. The checks in the loop are EXPECTs, which do not return early and skip it.
    QApplication::setFont(desktopFont);
}

TEST(PlayerErrorDlgTest, TheInstallPageIsAnHttpsPageAboutGStreamer)
{
    const QUrl url = CPlayerErrorDlg::UpdateSiteUrl();
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), "gstreamer.freedesktop.org");
}

} // namespace
