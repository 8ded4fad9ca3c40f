#include "playback/engine.h"

#include "playback/audiosink.h"
#include "playback/noticedpipeline.h"

#include <QLoggingCategory>
#include <QThread>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcEngine, "tavoro.playback.engine", QtWarningMsg)

// playbin's GstPlayFlags: only the audio stream is rendered, so an MP3 with a cover picture
// never opens a video window.
constexpr guint kPlayFlagVideo = 1u << 0;
constexpr guint kPlayFlagAudio = 1u << 1;
constexpr guint kPlayFlagText = 1u << 2;
constexpr guint kPlayFlagVis = 1u << 3;

// Each of the two pauses between the old song's teardown and the new song's build.
constexpr int kSettleMilliseconds = 30;

void SleepOnThisThread(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void SetAudioOnly(GstElement* playbin)
{
    guint flags = 0;
    g_object_get(playbin, "flags", &flags, nullptr);
    flags = (flags | kPlayFlagAudio) & ~(kPlayFlagVideo | kPlayFlagText | kPlayFlagVis);
    g_object_set(playbin, "flags", flags, nullptr);
}

// The path as a file URI; relative paths are taken from the current folder.
CGCharPtr PathToUri(const std::string& path)
{
    if (path.empty())
        return nullptr;
    GError* rawError = nullptr;
    CGCharPtr uri(gst_filename_to_uri(path.c_str(), &rawError));
    const CGErrorPtr error(rawError);
    return uri;
}

// A path that cannot become a URI goes the way of any unplayable file: an error on the bus,
// so the song ends through an abort notice and the jukebox moves on.
void ReportUnplayablePath(GstElement* playbin, const std::string& path)
{
    const CGErrorPtr error(g_error_new(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND,
                                       "No file to play at \"%s\"", path.c_str()));
    gst_element_post_message(playbin,
                             gst_message_new_error(GST_OBJECT(playbin), error.get(), nullptr));
}

// True when the message ends the song: the end of the stream, or an error.
bool EndsTheSong(GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        qCInfo(lcEngine) << "song ended";
        return true;
    case GST_MESSAGE_ERROR: {
        GError* rawError = nullptr;
        gchar* rawDebug = nullptr;
        gst_message_parse_error(message, &rawError, &rawDebug);
        const CGErrorPtr error(rawError);
        const CGCharPtr debug(rawDebug);
        qCInfo(lcEngine) << "song aborted:" << (error ? error->message : "") << debug.get();
        return true;
    }
    default:
        return false;
    }
}

} // namespace

struct CPlaybackEngine::CImpl
{
    explicit CImpl(CPlaybackEngine& engine, PauseFunction pause)
        : fnPause(std::move(pause)), receiver([&engine](std::uint64_t serial) {
              engine.OnGraphNotify(WM_GRAPHNOTIFY, 0, static_cast<std::uintptr_t>(serial));
          })
    {
    }

    std::unique_ptr<CNoticedPipeline> BuildGraph(const std::string& path)
    {
        if (!InitialiseGStreamer())
            return nullptr;
        CGstElementPtr playbin = AdoptElement(gst_element_factory_make("playbin", nullptr));
        CGstElementPtr sink = MakeAudioSink();
        if (!playbin || !sink)
            return nullptr;
        SetAudioOnly(playbin.get());
        g_object_set(playbin.get(), "audio-sink", sink.get(), nullptr);
        const CGCharPtr uri = PathToUri(path);
        if (uri)
            g_object_set(playbin.get(), "uri", uri.get(), nullptr);

        auto graph =
            std::make_unique<CNoticedPipeline>(std::move(playbin), &receiver, ++nLastSerial);
        if (!uri)
            ReportUnplayablePath(graph->Element(), path);
        return graph;
    }

    PauseFunction fnPause;
    CNoticeReceiver receiver;
    std::uint64_t nLastSerial = 0;
    bool bSongPlaying = false;
    // Declared last so that it goes first: its notices point at the receiver. Its destructor
    // stops the pipeline, ends the notices, then releases the bus and the pipeline.
    std::unique_ptr<CNoticedPipeline> pGraph;
};

CPlaybackEngine::CPlaybackEngine() : CPlaybackEngine(SleepOnThisThread) {}

CPlaybackEngine::CPlaybackEngine(PauseFunction pause)
    : m_impl(std::make_unique<CImpl>(*this, std::move(pause)))
{
}

CPlaybackEngine::~CPlaybackEngine() = default;

void CPlaybackEngine::PlaySongFile(const std::string& path)
{
    m_impl->pGraph.reset();
    // Two short pauses let the old stream leave the sound server before the next one opens.
    m_impl->fnPause(kSettleMilliseconds);
    m_impl->fnPause(kSettleMilliseconds);

    m_impl->pGraph = m_impl->BuildGraph(path);
    if (!m_impl->pGraph) {
        // Without a pipeline no notice can ever end this song; count it as aborted so the
        // jukebox moves on instead of waiting for ever.
        m_impl->bSongPlaying = false;
        return;
    }
    // A failed start keeps the pipeline and the flag; the error it posts ends the song.
    if (m_impl->pGraph->Run())
        m_impl->bSongPlaying = true;
}

void CPlaybackEngine::StopPlayback()
{
    m_impl->pGraph.reset();
}

bool CPlaybackEngine::IsSongPlaying() const
{
    return m_impl->bSongPlaying;
}

void CPlaybackEngine::OnGraphNotify(int message, std::uintptr_t wParam, std::uintptr_t lParam)
{
    if (message != WM_GRAPHNOTIFY || wParam != 0 || lParam == 0)
        return;
    // A notice from a pipeline that has since been stopped or replaced no longer applies.
    CNoticedPipeline* graph = m_impl->pGraph.get();
    if (!graph || graph->Serial() != lParam)
        return;
    graph->Drain([this, graph](GstMessage* busMessage) {
        if (!EndsTheSong(busMessage))
            return;
        // The song is over: this pipeline posts nothing more.
        graph->StopNotices();
        m_impl->bSongPlaying = false;
    });
}
