/*
 * Replaces the audio sink factory with one that makes real-time fakesinks and records what reaches
 * each. A pad probe fills the record on the streaming thread, and a destroy callback clears bAlive
 * when the sink is finalised. The watch, the probe and the callback share ownership of the record,
 * so it can still be read after its sink has gone.
 */
#include "tests/playback/sinkwatch.h"

#include "playback/audiosink.h"

namespace {

using CRecordHolder = std::shared_ptr<CSinkRecord>;

void ReleaseHolder(gpointer data)
{
    const std::unique_ptr<CRecordHolder> holder(static_cast<CRecordHolder*>(data));
}

// Runs when GLib drops the sink's attached data, at finalisation, so bAlive turns false only once
// the last reference to the sink is gone.
void MarkFinalised(gpointer data)
{
    const std::unique_ptr<CRecordHolder> holder(static_cast<CRecordHolder*>(data));
    (*holder)->bAlive = false;
}

GstPadProbeReturn OnSinkData(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    // Streaming thread.
    CSinkRecord& record = **static_cast<CRecordHolder*>(data);
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
        std::int64_t expected = 0;
        // The exchange succeeds only while the field is still 0, so later buffers leave the first
        // time alone.
        record.nFirstBufferNs.compare_exchange_strong(expected, SteadyNowNs());
        record.nBytes +=
            static_cast<std::int64_t>(gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info)));
        ++record.nBuffers;
    } else if (info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_EOS)
            record.bEos = true;
    }
    return GST_PAD_PROBE_OK;
}

} // namespace

std::int64_t SteadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CSinkWatch::CSinkWatch()
{
    SetAudioSinkFactory([this]() -> CGstElementPtr {
        CGstElementPtr sink = AdoptElement(gst_element_factory_make("fakesink", nullptr));
        if (!sink)
            return nullptr;
        g_object_set(sink.get(), "sync", TRUE, nullptr);
        auto record = std::make_shared<CSinkRecord>();
        m_records.push_back(record);
        const CGstPadPtr pad(gst_element_get_static_pad(sink.get(), "sink"));
        // The probe gets its own heap-held shared_ptr, which ReleaseHolder deletes when the probe
        // is removed.
        gst_pad_add_probe(pad.get(),
                          static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                       GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                          OnSinkData, std::make_unique<CRecordHolder>(record).release(),
                          ReleaseHolder);
        g_object_set_data_full(G_OBJECT(sink.get()), "tavoro-sink-record",
                               std::make_unique<CRecordHolder>(record).release(), MarkFinalised);
        return sink;
    });
}

CSinkWatch::~CSinkWatch()
{
    // The factory lambda holds this watch's address, so it must not outlive the watch.
    SetAudioSinkFactory({});
}

int CSinkWatch::LiveSinkCount() const
{
    int live = 0;
    for (const auto& record : m_records)
        live += record->bAlive ? 1 : 0;
    return live;
}

std::shared_ptr<CSinkRecord> CSinkWatch::Sink(int i) const
{
    // With two records, 0 and 1 give a record, while -1 and 2 give null.
    return i >= 0 && i < SinkCount() ? m_records[static_cast<std::size_t>(i)] : nullptr;
}

std::shared_ptr<CSinkRecord> CSinkWatch::Last() const
{
    return m_records.empty() ? nullptr : m_records.back();
}
