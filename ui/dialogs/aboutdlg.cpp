#include "ui/dialogs/aboutdlg.h"

#include "app/dialogcolours.h"
#include "app/dialogunits.h"
#include "app/resourcelookup.h"
#include "library/boundedwork.h"
#include "playback/isoundplayer.h"
#include "ui/dialogs/abouttexts.h"
#include "ui/dialogs/dialogfont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

#include <chrono>
#include <utility>

namespace {

constexpr CDialogFont kFont = kComicSansMs8;

void PlaceText(QLabel& label, const char* text, Qt::Alignment alignment, QRect rect)
{
    label.setText(QString::fromUtf8(text));
    label.setTextFormat(Qt::PlainText);
    label.setAlignment(alignment | Qt::AlignTop);
    label.setGeometry(rect);
}

// A picture control takes the size of its picture, keeping its top-left corner; without the
// picture it keeps the template's size and shows nothing.
void PlacePicture(CPictureLabel& label, const CScreenPicture& picture, QRect rect)
{
    label.SetPicture(picture);
    const int frame = 2 * label.frameWidth();
    if (!picture.IsNull())
        rect.setSize(picture.Size() + QSize(frame, frame));
    label.setGeometry(rect);
}

} // namespace

CAboutDlg::CAboutDlg(ISoundPlayer& soundPlayer, UrlOpener openUrl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_soundPlayer(soundPlayer), m_openUrl(std::move(openUrl)),
      m_btnHelp(QStringLiteral("Help"), this), m_btnOK(QStringLiteral("OK"), this), m_credits(this),
      m_picture(this), m_version(this), m_notice(this), m_contact(this), m_nameplate(this),
      m_emblem(this)
{
    setWindowTitle(QString::fromUtf8(kAboutCaption));
    setFont(TemplateFont());
    setFixedSize(DluToPxX(kFont, 339), DluToPxY(kFont, 149));

    // The skins size the buttons from the template's top-left corners.
    m_btnHelp.setGeometry(DluRect(kFont, 7, 123, 64, 14));
    m_btnHelp.AutoLoad();
    m_btnOK.setGeometry(DluRect(kFont, 257, 123, 66, 18));
    m_btnOK.AutoLoad();

    PlaceText(m_credits, kAboutCredits, Qt::AlignLeft, DluRect(kFont, 190, 9, 128, 107));
    m_picture.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PlacePicture(m_picture, LoadScreenPicture(210), DluRect(kFont, 11, 16, 51, 80));
    PlaceText(m_version, kAboutVersion, Qt::AlignHCenter, DluRect(kFont, 63, 9, 121, 8));
    PlaceText(m_notice, kAboutNotice, Qt::AlignHCenter, DluRect(kFont, 63, 21, 121, 33));
    PlaceText(m_contact, kAboutContact, Qt::AlignHCenter, DluRect(kFont, 65, 58, 112, 19));
    PlacePicture(m_nameplate, LoadScreenPicture(249), DluRect(kFont, 140, 123, 58, 19));
    PlacePicture(m_emblem, LoadScreenPicture(326), DluRect(kFont, 98, 82, 43, 36));
    m_picture.setAccessibleName(QStringLiteral("A jukebox"));
    m_nameplate.setAccessibleName(QStringLiteral("The Tavoro name"));
    m_emblem.setAccessibleName(QStringLiteral("Music notes"));

    // The template's tab order: OK, then Help; OK has the first focus.
    setTabOrder(&m_btnOK, &m_btnHelp);
    m_btnOK.setFocus();

    connect(&m_btnOK, &QAbstractButton::clicked, this, &CAboutDlg::OnOK);
    connect(&m_btnHelp, &QAbstractButton::clicked, this, &CAboutDlg::OnHelpButton);

    ApplyDialogColours(this);
}

QUrl CAboutDlg::HelpFileUrl()
{
    return QUrl::fromLocalFile(
        FindHelpFile(QDir::currentPath(), QCoreApplication::applicationDirPath()));
}

QString CAboutDlg::FindHelpFile(const QString& startFolder, const QString& programFolder)
{
    const QString name = QStringLiteral("readme.txt");
    const QString inStartFolder = QDir(startFolder).absoluteFilePath(name);
    // The start folder is usually the user's folder of songs; the program's own readme lies
    // beside the executable in a build, and in the documentation folder once installed.
    // The start folder may lie on a mount that does not answer: its readme is looked for no
    // longer than a second, and one not seen by then counts as missing.
    if (RunWithin(std::chrono::seconds(1), [inStartFolder] {
            return QFileInfo(inStartFolder).isFile();
        }).value_or(false))
        return QDir::cleanPath(inStartFolder);
    for (const QString& candidate :
         {QDir(programFolder).absoluteFilePath(name),
          QDir(programFolder)
              .absoluteFilePath(QStringLiteral("../share/doc/tavoro-jukebox/") + name)}) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    // None exists: ask for the start folder's, which the opener quietly fails to open.
    return inStartFolder;
}

void CAboutDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter is OK, whichever button has the focus.
    if (ClickOnEnter(event, &m_btnOK))
        return;
    QDialog::keyPressEvent(event);
}

void CAboutDlg::OnOK()
{
    m_soundPlayer.PlaySound("Click");
    accept();
}

void CAboutDlg::OnHelpButton()
{
    m_soundPlayer.PlaySound("Click");
    // Whether the file exists or opens is not reported: the box closes either way.
    if (m_openUrl)
        m_openUrl(HelpFileUrl());
    // Straight to accept, not OnOK, so only one click is heard.
    accept();
}

CSkinButton* CAboutDlg::Button(int nControl)
{
    switch (nControl) {
    case kOK:
        return &m_btnOK;
    case kHelp:
        return &m_btnHelp;
    default:
        return nullptr;
    }
}
