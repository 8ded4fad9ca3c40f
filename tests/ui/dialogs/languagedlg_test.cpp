/*
 * Drives the language picker through mouse clicks and key presses and checks what a choice leaves
 * behind. The fixture gives the dialogs a chooser that calls SetLanguage with its own store and
 * state, so a click runs from the button through that callback into the settings file and the
 * application state. The settings file is removed before and after each test, which lets -1 stand
 * for "nothing stored". The remaining tests choose nothing and look at size, tab order, spoken
 * names and button layout.
 */
#include "ui/dialogs/languagedlg.h"

#include "app/appstate.h"
#include "app/languagedetect.h"
#include "app/settingsstore.h"
#include "tests/common/controlnames.h"

#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fixture deletes the settings file kept under this name, so it must not be a name whose
// settings matter to anyone.
const char* const kProfileApp = "tavoro-picker-test";

class LanguageDlgTest : public ::testing::Test
{
protected:
    // Runs after the members are constructed, and clears what an aborted earlier run may have
    // left.
    void SetUp() override { QFile::remove(CSettingsStore("Quorvel", kProfileApp).FileName()); }
    void TearDown() override { QFile::remove(CSettingsStore("Quorvel", kProfileApp).FileName()); }

    // Reads through a store of its own, not m_store. The default -1 is a code that no button
    // stores.
    static int SavedLanguage()
    {
        return CSettingsStore("Quorvel", kProfileApp).GetProfileInt("Save", "Language", -1);
    }

    CSettingsStore m_store{"Quorvel", kProfileApp};
    CAppState m_state;
    // Holds the fixture's this pointer, so a dialog that was given it must not outlive the
    // fixture.
    CLanguageDlg::LanguageChooser m_choose = [this](int code) {
        SetLanguage(m_store, m_state, code);
    };
};

TEST_F(LanguageDlgTest, EachButtonStoresItsLanguageAndClosesThePicker)
{
    struct Case
    {
        int nControlId;
        const char* szCaption;
        int nCode;
    };
    // The codes follow neither the control ids nor the row order: 1000 is Deutsch with code 4,
    // 1001 is Français with code 3.
    const Case cases[] = {
        {1012, "U. S. English", 1}, {1013, "U. K. English", 2}, {1000, "Deutsch", 4},
        {1001, "Français", 3},      {1002, "Svenska", 9},       {1014, "Nederlands", 7},
        {1015, "Português", 14},    {1016, "Español", 6},       {1017, "Polski", 16},
        {1018, "Italiano", 5},      {1019, "繁體中文版", 18},
    };
    for (const Case& c : cases) {
        // Clears the previous row's code. The stored setting is not cleared, but the codes all
        // differ, so a leftover value cannot pass for the next one.
        m_state.m_nLanguage = -1;
        CLanguageDlg dlg(m_choose);
        dlg.open();
        QPushButton* button = dlg.Button(c.nControlId);
        ASSERT_NE(button, nullptr) << c.nControlId;
        EXPECT_EQ(button->text(), QString::fromUtf8(c.szCaption));

        QTest::mouseClick(button, Qt::LeftButton);

        EXPECT_EQ(SavedLanguage(), c.nCode) << c.szCaption;
        EXPECT_EQ(m_state.m_nLanguage, c.nCode) << c.szCaption;
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.szCaption;
        EXPECT_FALSE(dlg.isVisible()) << c.szCaption;
    }
}

TEST_F(LanguageDlgTest, EscClosesWithoutStoringAnything)
{
    m_state.m_nLanguage = 7;
    CLanguageDlg dlg(m_choose);
    dlg.open();
    QTest::keyClick(&dlg, Qt::Key_Escape);

    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(SavedLanguage(), -1);
    // Stronger than the -1 above: even the read in SavedLanguage may not have created the file.
    EXPECT_FALSE(QFile::exists(m_store.FileName()));
    EXPECT_EQ(m_state.m_nLanguage, 7);
}

TEST_F(LanguageDlgTest, HasNoCaptionBarAndItsTemplatesSize)
{
    CLanguageDlg dlg(m_choose);
    EXPECT_EQ(dlg.size(), QSize(467, 255));
    EXPECT_TRUE(dlg.windowTitle().isEmpty());
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowSystemMenuHint);
}

TEST_F(LanguageDlgTest, ButtonsFollowTheTemplatesTabOrderFromUsEnglish)
{
    CLanguageDlg dlg(m_choose);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    const int order[] = {1012, 1013, 1000, 1001, 1002, 1014, 1015, 1016, 1017, 1018, 1019};
    for (int id : order) {
        EXPECT_EQ(QApplication::focusWidget(), dlg.Button(id)) << id;
        // Eleven checks, eleven Tabs: the last one leaves 1019 and has to come back to 1012.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), dlg.Button(1012)) << "wraps around";
    EXPECT_TRUE(dlg.Button(1012)->isDefault());
}

TEST_F(LanguageDlgTest, AScreenReaderHearsItsPurposeAndEachLanguage)
{
    CLanguageDlg dlg(m_choose);
    EXPECT_EQ(SpokenName(&dlg), "Choose a language");
    EXPECT_TRUE(dlg.windowTitle().isEmpty()) << "the name is not a title";
    QStringList languages;
    for (const char* caption :
         {"U. S. English", "U. K. English", "Deutsch", "Français", "Svenska", "Nederlands",
          "Português", "Español", "Polski", "Italiano", "繁體中文版"})
        languages << QString::fromUtf8(caption);
    languages.sort();
    EXPECT_EQ(SpokenControlNames(dlg), languages);
}

TEST_F(LanguageDlgTest, ButtonsLieInsideThePickerApartAndShowTheirWholeCaption)
{
    CLanguageDlg dlg(m_choose);
    const QList<QPushButton*> buttons = dlg.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 11);
    for (QPushButton* button : buttons) {
        EXPECT_TRUE(dlg.rect().contains(button->geometry())) << button->text().toStdString();
        const int textWidth = QFontMetrics(button->font()).horizontalAdvance(button->text());
        // Six pixels are held back for the button's edges, so a button 80 pixels wide may carry at
        // most 74 pixels of text.
        EXPECT_LE(textWidth, button->width() - 6) << button->text().toStdString();
        for (QPushButton* other : buttons) {
            if (other != button) {
                EXPECT_FALSE(button->geometry().intersects(other->geometry()))
                    << button->text().toStdString() << " / " << other->text().toStdString();
            }
        }
    }
}

} // namespace
