#include "ui/dialogs/splashdlg.h"

#include "app/dialogcolours.h"
#include "app/resourcelookup.h"
#include "support/productname.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

CSplashDlg::CSplashDlg(int nLanguage, QWidget* parent, int nTimeoutMs)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_picture(this)
{
    // The title is seen only where the desktop lists its windows.
    setWindowTitle(QString::fromLatin1(kJukeboxTitle));
    setFixedSize(kWidth, kHeight);
    // Placed here because QDialog's own centring allows for a caption bar the splash lacks.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_picture.setGeometry(0, 0, kWidth, kHeight);
    // Clicks on the picture belong to the splash, which closes on them.
    m_picture.setAttribute(Qt::WA_TransparentForMouseEvents);
    // A missing picture leaves the label empty, showing the dialog's own colour.
    m_picture.SetPicture(LoadScreenPicture(PictureNameFor(nLanguage)));
    m_picture.setAccessibleName(QStringLiteral("The Tavoro Jukebox is starting"));

    // A coarse timer may end the splash up to 5 % early or late.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    m_timer.setInterval(nTimeoutMs);
    connect(&m_timer, &QTimer::timeout, this, &QDialog::accept);

    ApplyDialogColours(this);
}

QString CSplashDlg::PictureNameFor(int nLanguage)
{
    switch (nLanguage) {
    case 3:
        return QStringLiteral("SPLASH-FRENCH");
    case 4:
        return QStringLiteral("SPLASH-GERMAN");
    case 6:
        return QStringLiteral("SPLASH-SPANISH");
    case 15:
        return QStringLiteral("SPLASH-JAPAN");
    default:
        return QStringLiteral("202");
    }
}

QPixmap CSplashDlg::Picture() const
{
    return m_picture.Picture().Base();
}

void CSplashDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The time-out counts from when the splash first appears.
    if (!m_timer.isActive() && !event->spontaneous())
        m_timer.start();
}

void CSplashDlg::hideEvent(QHideEvent* event)
{
    // However the splash ended, a late time-out must not end it a second time. A minimise is a
    // spontaneous hide: the time-out keeps counting through it.
    if (!event->spontaneous())
        m_timer.stop();
    QDialog::hideEvent(event);
}

void CSplashDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CSplashDlg::keyPressEvent(QKeyEvent* event)
{
    // Without buttons, QDialog would ignore Enter; the splash ends on it like on a click.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
