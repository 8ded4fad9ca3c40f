#pragma once

#include "app/picturelabel.h"
#include "app/skinbutton.h"
#include "ui/dialogs/weblink.h"

#include <QDialog>
#include <QLabel>

class ISoundPlayer;

// The About box: product name and version, credits, notice, contact line and three pictures,
// with skinned "Help" and "OK" buttons. OK (or Enter) clicks and closes; Help clicks, opens
// "readme.txt" (of the current folder when there is one) and closes; Esc and the close box close it
// silently.
class CAboutDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CAboutDlg)

public:
    enum EControl
    {
        kOK = 1,
        kHelp = 1000,
    };

    explicit CAboutDlg(ISoundPlayer& soundPlayer, UrlOpener openUrl = DesktopUrlOpener(),
                       QWidget* parent = nullptr);

    // The button of a control number of the box's template, or null.
    CSkinButton* Button(int nControl);

    // The help file: "readme.txt" in the process's current folder at the moment of asking, else
    // the program's own (FindHelpFile beside the running executable).
    static QUrl HelpFileUrl();
    // The first "readme.txt" that is a file: in startFolder, in programFolder, in the
    // documentation folder of an install (programFolder/../share/doc/tavoro-jukebox); the one in
    // startFolder when there is none.
    static QString FindHelpFile(const QString& startFolder, const QString& programFolder);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnOK();
    void OnHelpButton();

    ISoundPlayer& m_soundPlayer;
    UrlOpener m_openUrl;

    // Skinned first, as the window's look requires, then the template's controls.
    CSkinButton m_btnHelp;
    CSkinButton m_btnOK;
    QLabel m_credits;
    CPictureLabel m_picture;
    QLabel m_version;
    QLabel m_notice;
    QLabel m_contact;
    CPictureLabel m_nameplate;
    CPictureLabel m_emblem;
};
