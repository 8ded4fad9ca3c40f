#pragma once

#include "playback/noticereceiver.h"

#include <QCoreApplication>
#include <QObject>

#include <cstdint>
#include <vector>

// Watches, from outside, every pipeline notice the user-interface thread delivers to any
// receiver: an event filter on the application. It records each notice's serial and, while
// told to hold, keeps the notice from its receiver.
class CNoticeWatch final : public QObject
{
public:
    CNoticeWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~CNoticeWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(CNoticeWatch)

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != kGraphNotifyEventType)
            return QObject::eventFilter(watched, event);
        m_serials.push_back(static_cast<const CGraphNotifyEvent*>(event)->Serial());
        return m_bHold;
    }

    void SetHolding(bool bHold) { m_bHold = bHold; }
    const std::vector<std::uint64_t>& Serials() const { return m_serials; }
    // The serial of the last notice delivered, 0 before the first.
    std::uint64_t LastSerial() const { return m_serials.empty() ? 0 : m_serials.back(); }
    void Forget() { m_serials.clear(); }

private:
    bool m_bHold = false;
    std::vector<std::uint64_t> m_serials;
};
