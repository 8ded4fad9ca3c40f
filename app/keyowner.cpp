#include "app/keyowner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
quint32 KeyIdentity(const QKeyEvent& event)
{
    // The scan code names the physical key whatever the modifiers make of it; a synthetic event
    // may carry none, and then the key code stands in.
    if (event.nativeScanCode() != 0)
        return event.nativeScanCode();
    return 0x80000000u | static_cast<quint32>(event.key());
}
} // namespace

CKeyOwnership::CKeyOwnership()
{
    qApp->installEventFilter(this);
}

CKeyOwnership::~CKeyOwnership()
{
    qApp->removeEventFilter(this);
}

bool CKeyOwnership::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
        return false;
    const auto& keyEvent = *static_cast<QKeyEvent*>(event);
    QWidget* window = static_cast<QWidget*>(watched)->window();
    const quint32 key = KeyIdentity(keyEvent);
    const auto found = m_keystrokes.find(key);
    const bool bKnown = found != m_keystrokes.end();

    if (type == QEvent::KeyRelease) {
        if (!bKnown)
            return false;
        found->nReleasedAt = keyEvent.timestamp();
        return found->window.data() != window;
    }
    // A press goes on the keystroke of its key only as a repeat: marked as one, or sent by the
    // window system as a release and a press at the same moment. Any other press starts a
    // keystroke of the window that receives it, also when the release of the last one went to
    // no window of the program.
    const bool bGoesOn =
        bKnown && (keyEvent.isAutoRepeat() ||
                   (found->nReleasedAt != 0 && found->nReleasedAt == keyEvent.timestamp()));
    if (!bGoesOn) {
        m_keystrokes.insert(key, CKeystroke{window, 0});
        return false;
    }
    found->nReleasedAt = 0;
    // A window that is gone or hidden still owns its keystroke.
    return found->window.data() != window;
}
