#include "playback/engine.h"

#include "playback/audiosink.h"
#include "playback/enginediag.h"
#include "playback/noticedpipeline.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <memory>

bool g_bSongPlaying = false;

namespace {

Q_LOGGING_CATEGORY(lcEngine, "tavoro.playback.engine", QtWarningMsg)

// playbin's GstPlayFlags: only the audio stream is rendered, so an MP3 with a cover picture
// never opens a video window.
constexpr guint kPlayFlagVideo = 1u << 0;
constexpr guint kPlayFlagAudio = 1u << 1;
constexpr guint kPlayFlagText = 1u << 2;
constexpr guint kPlayFlagVis = 1u << 3;

QPointer<QObject> g_pGraphNotifyWindow;
std::unique_ptr<CNoticedPipeline> g_pGraph;
std::uint64_t g_nLastGraphSerial = 0;
int g_nLastEndCode = 0;

void TearDownGraph()
{
    // Stop, end the notices, release the bus, release the pipeline: see ~CNoticedPipeline.
    g_pGraph.reset();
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

    auto graph = std::make_unique<CNoticedPipeline>(std::move(playbin), g_pGraphNotifyWindow.data(),
                                                    ++g_nLastGraphSerial);
    if (!uri)
        ReportUnplayablePath(graph->Element(), path);
    return graph;
}

void OnGraphMessage(CNoticedPipeline& graph, GstMessage* message)
{
    int code = 0;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        code = EC_COMPLETE;
        break;
    case GST_MESSAGE_ERROR: {
        GError* rawError = nullptr;
        gchar* rawDebug = nullptr;
        gst_message_parse_error(message, &rawError, &rawDebug);
        const CGErrorPtr error(rawError);
        const CGCharPtr debug(rawDebug);
        qCInfo(lcEngine) << "song aborted:" << (error ? error->message : "") << debug.get();
        code = EC_ERRORABORT;
        break;
    }
    default:
        return;
    }
    graph.StopNotices();
    g_bSongPlaying = false;
    g_nLastEndCode = code;
}

} // namespace

bool SetGraphNotifyWindow(QObject* window)
{
    g_pGraphNotifyWindow = window;
    // A window that goes away says so with null first: from then on nothing may be posted to
    // it, not even by the pipeline that is playing.
    if (!window && g_pGraph)
        g_pGraph->StopNotices();
    return true;
}

void PlaySongFile(const std::string& path)
{
    TearDownGraph();
    // Two short pauses let the old stream leave the sound server before the next one opens.
    QThread::msleep(30);
    QThread::msleep(30);

    g_pGraph = BuildGraph(path);
    if (!g_pGraph) {
        // Without a pipeline no notice can ever end this song; count it as aborted so the
        // jukebox moves on instead of waiting for ever.
        g_bSongPlaying = false;
        return;
    }
    // A failed start keeps the pipeline and the flag; the error it posts ends the song.
    if (g_pGraph->Run())
        g_bSongPlaying = true;
}

void StopPlayback()
{
    TearDownGraph();
}

bool IsSongPlaying()
{
    return g_bSongPlaying;
}

long OnGraphNotify(int message, std::uintptr_t wParam, std::uintptr_t lParam)
{
    if (message != WM_GRAPHNOTIFY || wParam != 0 || lParam == 0)
        return 0;
    // A notice from a pipeline that has since been stopped or replaced no longer applies.
    if (!g_pGraph || g_pGraph->Serial() != lParam)
        return 0;
    CNoticedPipeline& graph = *g_pGraph;
    graph.Drain([&graph](GstMessage* msg) { OnGraphMessage(graph, msg); });
    return 0;
}

bool DispatchGraphNotify(QEvent* event)
{
    if (!event || event->type() != kGraphNotifyEventType)
        return false;
    OnGraphNotify(WM_GRAPHNOTIFY, 0, static_cast<const CGraphNotifyEvent*>(event)->Serial());
    return true;
}

std::uint64_t CurrentGraphSerial()
{
    return g_pGraph ? g_pGraph->Serial() : 0;
}

int LastEndNoticeCode()
{
    return g_nLastEndCode;
}
