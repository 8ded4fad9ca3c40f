#include "ui/dialogs/playererrordlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

QPushButton* ButtonByText(const QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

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
    EXPECT_EQ(labels[0]->geometry(), QRect(10, 11, 258, 37));
    EXPECT_TRUE(labels[0]->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(labels[0]->wordWrap());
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
        {"Esc", [](CPlayerErrorDlg& d) { PressKey(d, Qt::Key_Escape); }, false, QDialog::Rejected},
        {"close box", [](CPlayerErrorDlg& d) { d.close(); }, false, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        std::vector<QUrl> opened;
        CPlayerErrorDlg dialog([&opened](const QUrl& url) { opened.push_back(url); });
        dialog.setResult(-1);
        dialog.show();
        c.act(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.nResult);
        if (c.bOpens) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], CPlayerErrorDlg::UpdateSiteUrl());
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
}

TEST(PlayerErrorDlgTest, TheInstallPageIsAnHttpsPageAboutGStreamer)
{
    const QUrl url = CPlayerErrorDlg::UpdateSiteUrl();
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), "gstreamer.freedesktop.org");
}

} // namespace
