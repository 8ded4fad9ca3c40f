#pragma once

#include "playback/gsthandle.h"

#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class CNoticeLink;

// A pipeline with its link to the user-interface thread. Every message on its bus makes one
// CGraphNotifyEvent, carrying the pipeline's serial, posted to the notify window; the window's
// handler then drains the bus here without waiting. Lives on the user-interface thread.
class CNoticedPipeline final
{
public:
    // Takes a pipeline in the NULL state. A null window means no notices at all.
    CNoticedPipeline(CGstElementPtr pipeline, QObject* window, std::uint64_t serial);
    // Stops the pipeline, ends its notices (dropping those still waiting for the window), then
    // releases the bus and the pipeline, in that order.
    ~CNoticedPipeline();
    CNoticedPipeline(const CNoticedPipeline&) = delete;
    CNoticedPipeline& operator=(const CNoticedPipeline&) = delete;

    GstElement* Element() const { return m_pPipeline.get(); }
    std::uint64_t Serial() const { return m_nSerial; }

    // Sets the pipeline playing; false when the state change failed outright.
    bool Run();
    // Posts no further notices; those still waiting for the window are dropped.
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
