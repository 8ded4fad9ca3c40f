#include "playback/noticedpipeline.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <mutex>
#include <utility>

// The part of a pipeline that its streaming threads share with the user-interface thread: the
// receiver to post to, behind a lock, so that clearing it is final even while a thread posts.
class CNoticeLink final : public std::enable_shared_from_this<CNoticeLink>
{
public:
    explicit CNoticeLink(std::uint64_t serial) : m_nSerial(serial) {}

    void Attach(QObject* receiver)
    {
        if (!receiver)
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_pReceiver = receiver;
        }
        // A receiver destroyed without saying so first must never be posted to again. The
        // signal comes while the object is still whole, and the lock waits for a post in flight.
        m_connDestroyed =
            QObject::connect(receiver, &QObject::destroyed, [weak = weak_from_this()] {
                if (const auto link = weak.lock())
                    link->ForgetReceiver();
            });
    }

    void Detach()
    {
        QObject* receiver = nullptr;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            receiver = std::exchange(m_pReceiver, nullptr);
        }
        QObject::disconnect(m_connDestroyed);
        // A receiver takes notices from one pipeline at a time: any still queued are this one's.
        if (receiver)
            QCoreApplication::removePostedEvents(receiver, kGraphNotifyEventType);
    }

    // GStreamer thread! Runs on whichever thread posts to the bus: streaming threads, or the
    // user-interface thread during a state change it makes itself.
    void Post()
    {
        m_nSeen.fetch_add(1);
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pReceiver)
            QCoreApplication::postEvent(m_pReceiver, new CGraphNotifyEvent(m_nSerial));
    }

    void CountPopped() { ++m_nPopped; }

    // The bus queues a message only after its sync handler returns, so a notice can be handled
    // before its message is in the queue. Leaving it there would lose a song's end for good.
    void RepostIfMessageInFlight()
    {
        if (m_nPopped >= m_nSeen.load())
            return;
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pReceiver)
            QCoreApplication::postEvent(m_pReceiver, new CGraphNotifyEvent(m_nSerial));
    }

private:
    void ForgetReceiver()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pReceiver = nullptr;
    }

    const std::uint64_t m_nSerial;
    std::mutex m_mutex;
    QObject* m_pReceiver = nullptr;
    QMetaObject::Connection m_connDestroyed;
    std::atomic<std::uint64_t> m_nSeen{0};
    std::uint64_t m_nPopped = 0;
};

namespace {

using CLinkHolder = std::shared_ptr<CNoticeLink>;

GstBusSyncReply PostNotice(GstBus*, GstMessage*, gpointer data)
{
    // GStreamer thread! Only posts; the message stays queued for the user-interface thread.
    static_cast<CLinkHolder*>(data)->get()->Post();
    return GST_BUS_PASS;
}

void ReleaseLinkHolder(gpointer data)
{
    const std::unique_ptr<CLinkHolder> holder(static_cast<CLinkHolder*>(data));
}

} // namespace

CNoticedPipeline::CNoticedPipeline(CGstElementPtr pipeline, QObject* receiver, std::uint64_t serial)
    : m_pPipeline(std::move(pipeline)), m_pBus(gst_element_get_bus(m_pPipeline.get())),
      m_pLink(std::make_shared<CNoticeLink>(serial)), m_nSerial(serial)
{
    m_pLink->Attach(receiver);
    // The bus keeps its own share of the link: it may outlive this object by a moment.
    auto holder = std::make_unique<CLinkHolder>(m_pLink);
    gst_bus_set_sync_handler(m_pBus.get(), PostNotice, holder.release(), ReleaseLinkHolder);
}

CNoticedPipeline::~CNoticedPipeline()
{
    // NULL joins the streaming threads, so nothing of this pipeline posts after it.
    gst_element_set_state(m_pPipeline.get(), GST_STATE_NULL);
    StopNotices();
    // The members go in reverse order: the link, the bus, the pipeline.
}

bool CNoticedPipeline::Run()
{
    return gst_element_set_state(m_pPipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

void CNoticedPipeline::StopNotices()
{
    m_pLink->Detach();
}

void CNoticedPipeline::Drain(const std::function<void(GstMessage*)>& onMessage)
{
    while (const CGstMessagePtr message{gst_bus_pop(m_pBus.get())}) {
        m_pLink->CountPopped();
        onMessage(message.get());
    }
    m_pLink->RepostIfMessageInFlight();
}
