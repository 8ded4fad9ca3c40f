#pragma once

#include "playback/engine.h"

#include <QObject>

#include <cstdint>
#include <vector>

// Stands in for the jukebox window: records every notice and, unless told to hold them,
// hands each to the engine as the window does.
class CNoticeReceiver final : public QObject
{
public:
    CNoticeReceiver() = default;
    Q_DISABLE_COPY_MOVE(CNoticeReceiver)

    bool event(QEvent* event) override
    {
        if (event->type() != kGraphNotifyEventType)
            return QObject::event(event);
        m_serials.push_back(static_cast<const CGraphNotifyEvent*>(event)->Serial());
        if (m_bForward)
            DispatchGraphNotify(event);
        return true;
    }

    void SetForwarding(bool forward) { m_bForward = forward; }
    const std::vector<std::uint64_t>& Serials() const { return m_serials; }
    void Forget() { m_serials.clear(); }

private:
    bool m_bForward = true;
    std::vector<std::uint64_t> m_serials;
};
