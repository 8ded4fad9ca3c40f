#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// A keystroke belongs to the window that received its press: its repeats and its release reach
// no other window. A dialog that closes on Esc or Enter at the press would otherwise hand the
// rest of that keystroke (its release, or the repeats of a key that stays down, as a synthetic
// press without its release leaves it) to the window below, which would end too. A repeat is
// a press marked as one, or a release and a press that the window system sends at the same
// moment. Installed once on the application; keys are told apart by their scan code where the
// platform gives one.
class CKeyOwnership final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CKeyOwnership)

public:
    CKeyOwnership();
    ~CKeyOwnership() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CKeystroke
    {
        // The window that received the press; null once that window is gone.
        QPointer<QWidget> window;
        // When the key was last let go, in the window system's time; 0 while down or unknown.
        quint64 nReleasedAt = 0;
    };
    QHash<quint32, CKeystroke> m_keystrokes;
};
