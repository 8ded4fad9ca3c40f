#pragma once

#include <QDialog>

#include <functional>
#include <map>

class QPushButton;

// The language picker: eleven plain buttons, one per offered language. A button hands its
// code to the chooser (which stores it) and closes the picker; Esc closes it and stores
// nothing. The choice shows at the next start, in the splash.
class CLanguageDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CLanguageDlg)

public:
    using LanguageChooser = std::function<void(int nCode)>;

    explicit CLanguageDlg(LanguageChooser chooseLanguage, QWidget* parent = nullptr);

    // The button of a control number of the picker's template, or null.
    QPushButton* Button(int nControlId) const;

private:
    void OnLanguageButton(int nCode);

    LanguageChooser m_chooseLanguage;
    std::map<int, QPushButton*> m_buttons;
};
