#include "ui/dialogs/languagedlg.h"

#include "app/dialogcolours.h"
#include "app/dialogunits.h"
#include "app/windowframe.h"
#include "ui/dialogs/dialogfont.h"

#include <QPushButton>

#include <utility>

namespace {

struct CLanguageButton
{
    int nControlId;
    const char* szCaption; // UTF-8
    int nX;
    int nY;
    int nCode;
};

// In the picker's tab order.
const CLanguageButton kButtons[] = {
    {1012, "U. S. English", 7, 7, 1}, {1013, "U. K. English", 7, 26, 2},
    {1000, "Deutsch", 8, 50, 4},      {1001, "Français", 72, 7, 3},
    {1002, "Svenska", 7, 113, 9},     {1014, "Nederlands", 74, 49, 7},
    {1015, "Português", 16, 70, 14},  {1016, "Español", 73, 28, 6},
    {1017, "Polski", 7, 91, 16},      {1018, "Italiano", 75, 69, 5},
    {1019, "繁體中文版", 72, 94, 18},
};

constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;

} // namespace

CLanguageDlg::CLanguageDlg(LanguageChooser chooseLanguage, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint),
      m_chooseLanguage(std::move(chooseLanguage))
{
    // A modal frame without a caption bar, a system menu or a title. Without a title the
    // window system lists it under the program's name; a screen reader hears its purpose.
    setWindowTitle(QString());
    setAccessibleName(QStringLiteral("Choose a language"));
    setFont(TemplateFont());
    setFixedSize(DluToPxX(kComicSansMs8, 267), DluToPxY(kComicSansMs8, 136));

    QPushButton* previous = nullptr;
    for (const CLanguageButton& entry : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(entry.szCaption), this);
        button->setGeometry(
            DluRect(kComicSansMs8, entry.nX, entry.nY, kButtonWidth, kButtonHeight));
        button->setFocusPolicy(Qt::StrongFocus);
        const int nCode = entry.nCode;
        connect(button, &QPushButton::clicked, this, [this, nCode] { OnLanguageButton(nCode); });
        if (previous)
            setTabOrder(previous, button);
        previous = button;
        m_buttons[entry.nControlId] = button;
    }
    // Both English buttons are marked as default in the template; a Qt dialog has one default
    // button, so U. S. English (also the first tab stop) is it.
    m_buttons[1012]->setDefault(true);
    m_buttons[1012]->setFocus();

    ApplyDialogColours(this);
    // The border shows the picker's edge where it lies over the jukebox window, blue on blue.
    AskForFrameWithoutCaption(*this);
}

QPushButton* CLanguageDlg::Button(int nControlId) const
{
    const auto found = m_buttons.find(nControlId);
    return found == m_buttons.end() ? nullptr : found->second;
}

void CLanguageDlg::OnLanguageButton(int nCode)
{
    if (m_chooseLanguage)
        m_chooseLanguage(nCode);
    accept();
}
