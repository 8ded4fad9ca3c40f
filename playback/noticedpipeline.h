#pragma once

#include "playback/gsthandle.h"

#include <QEvent>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class CNoticeLink;

// The notice a pipeline posts to its receiver on the user-interface thread, one per message on
// its bus.
constexpr QEvent::Type kGraphNotifyEventType = static_cast<QEvent::Type>(QEvent::User + 13);

// Carries a pipeline's notice. The serial names the pipeline that posted it (never 0), so that
// a notice from a pipeline that has since been released can be recognised and dropped.
class CGraphNotifyEvent final : public QEvent
{
public:
    explicit CGraphNotifyEvent(std::uint64_t serial)
        : QEvent(kGraphNotifyEventType), m_nSerial(serial)
    {
    }
    std::uint64_t Serial() const { return m_nSerial; }

private:
    std::uint64_t m_nSerial;
};

// Receives the notices of one owner's pipelines on the user-interface thread and hands each
// serial to the owner. Every other event goes to QObject as usual.
class CNoticeReceiver final : public QObject
{
public:
    explicit CNoticeReceiver(std::function<void(std::uint64_t serial)> onNotice)
        : m_fnOnNotice(std::move(onNotice))
    {
    }
    Q_DISABLE_COPY_MOVE(CNoticeReceiver)

    bool event(QEvent* event) override
    {
        if (event->type() != kGraphNotifyEventType)
            return QObject::event(event);
        m_fnOnNotice(static_cast<const CGraphNotifyEvent*>(event)->Serial());
        return true;
    }

private:
    std::function<void(std::uint64_t serial)> m_fnOnNotice;
};

// A pipeline with its link to the user-interface thread. Every message on its bus makes one
// CGraphNotifyEvent, carrying the pipeline's serial, posted to the receiver; the receiver's
// owner then drains the bus here without waiting. Lives on the user-interface thread.
class CNoticedPipeline final
{
public:
    // Takes a pipeline in the NULL state. A null receiver means no notices at all.
    CNoticedPipeline(CGstElementPtr pipeline, QObject* receiver, std::uint64_t serial);
    // Stops the pipeline, ends its notices (dropping those still waiting for the receiver), then
    // releases the bus and the pipeline, in that order.
    ~CNoticedPipeline();
    CNoticedPipeline(const CNoticedPipeline&) = delete;
    CNoticedPipeline& operator=(const CNoticedPipeline&) = delete;

    GstElement* Element() const { return m_pPipeline.get(); }
    std::uint64_t Serial() const { return m_nSerial; }

    // Sets the pipeline playing; false when the state change failed outright.
    bool Run();
    // Posts no further notices; those still waiting for the receiver are dropped.
    void StopNotices();
    // Hands every message already queued to onMessage and frees it. Never waits. onMessage
    // must not destroy this pipeline.
    void Drain(const std::function<void(GstMessage*)>& onMessage);

private:
    CGstElementPtr m_pPipeline;
    CGstBusPtr m_pBus;
    std::shared_ptr<CNoticeLink> m_pLink;
    std::uint64_t m_nSerial;
};
