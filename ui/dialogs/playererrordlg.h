#pragma once

#include "ui/dialogs/weblink.h"

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

// Told at start when the playback runtime is missing or too old. "Get Media Player" opens a
// page on installing GStreamer and its plug-ins; either button ends the dialog, and the
// program after it. Keeps the standard colours: it comes before the dialog colours are set.
class CPlayerErrorDlg final : public QDialog
{
    Q_OBJECT

public:
    // opener shows a web page; by default the desktop's browser (QDesktopServices).
    explicit CPlayerErrorDlg(UrlOpener opener = {}, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(CPlayerErrorDlg)

    // The page on installing the playback runtime for this platform.
    static QUrl UpdateSiteUrl();

private:
    void OnOK();

    UrlOpener m_fnOpenUrl;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QLabel* m_lblMessage = nullptr;
};
