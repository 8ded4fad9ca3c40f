/*
 * Builds a small fixed-size message box with two ways out and sends the user to an installation
 * page on request. The constructor settles the opener first, then lays out the controls in dialog
 * units and wires the buttons. The default button goes through OnOK, which opens the page and
 * accepts; the other rejects, as Esc does, so the dialog's result tells the two apart.
 */
#include "ui/dialogs/playererrordlg.h"

#include "app/dialogunits.h"

#include <QDesktopServices>
#include <QFont>
#include <QLabel>
#include <QPushButton>

#include <utility>

CPlayerErrorDlg::CPlayerErrorDlg(UrlOpener opener, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_fnOpenUrl(std::move(opener))
{
    // Calling an empty std::function throws, so the fallback set here is what lets OnOK call the
    // opener without a check.
    if (!m_fnOpenUrl)
        m_fnOpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    setWindowTitle(QStringLiteral("Error:"));
    // The template's 8-point font: the fixed geometry is laid out for it, and the desktop's
    // larger font would cut off the texts.
    QFont templateFont;
    templateFont.setFamilies({QStringLiteral("MS Sans Serif"),
                              QStringLiteral("Microsoft Sans Serif"),
                              templateFont.defaultFamily()});
    templateFont.setPointSize(8);
    setFont(templateFont);
    // The 186 units leave a margin of 7 on the right: the message ends at 7 + 172 = 179, the
    // default button at 98 + 81 = 179.
    setFixedSize(DluRect(kMsSansSerif8, 0, 0, 186, 52).size());

    // The dialog is the parent of its controls and deletes them.
    m_btnOK = new QPushButton(QStringLiteral("Get Media Player"), this);
    m_btnOK->setGeometry(DluRect(kMsSansSerif8, 98, 31, 81, 14));
    m_btnOK->setDefault(true);

    m_btnCancel = new QPushButton(QStringLiteral("Exit"), this);
    m_btnCancel->setGeometry(DluRect(kMsSansSerif8, 7, 31, 50, 14));

    m_lblMessage = new QLabel(
        QStringLiteral(
            "This program requires a newer version of the Microsoft Windows Media Player."),
        this);
    m_lblMessage->setGeometry(DluRect(kMsSansSerif8, 7, 7, 172, 23));
    m_lblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblMessage->setWordWrap(true);

    connect(m_btnOK, &QPushButton::clicked, this, &CPlayerErrorDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &CPlayerErrorDlg::reject);
    m_btnOK->setFocus();
}

// The platform is chosen at compile time; whatever is neither Windows nor macOS gets the Linux
// page.
QUrl CPlayerErrorDlg::UpdateSiteUrl()
{
#if defined(Q_OS_WIN)
    return QUrl(QStringLiteral(
        "https://gstreamer.freedesktop.org/documentation/installing/on-windows.html"));
#elif defined(Q_OS_MACOS)
    return QUrl(QStringLiteral(
        "https://gstreamer.freedesktop.org/documentation/installing/on-mac-osx.html"));
#else
    return QUrl(
        QStringLiteral("https://gstreamer.freedesktop.org/documentation/installing/on-linux.html"));
#endif
}

void CPlayerErrorDlg::OnOK()
{
    // Whether a browser opened is not noticed: the program ends either way.
    m_fnOpenUrl(UpdateSiteUrl());
    accept();
}
