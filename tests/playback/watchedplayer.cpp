// The player program as the tests start it: the real player, whose every song sink, while the
// environment names a watch file in TAVORO_SINK_WATCH, is a fakesink (sync=true, so it plays in
// real time) that appends to that file what reaches it, one line per event:
//   made PID N / buffer PID N BYTES STEADY_NS / eos PID N / gone PID N
// where N numbers the sinks of this process from 0. Without the variable it is the plain player.
#include "playback/audiosink.h"
#include "playback/playerconfinement.h"
#include "playback/playerprotocol.h"
#include "playback/playersession.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

int g_nWatchFd = -1;
std::atomic<int> g_nSinks{0};

void Log(const std::string& line)
{
    // One write per line on a file opened for appending: lines of several players never mix.
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t written = write(g_nWatchFd, text.data(), text.size());
}

std::string Prefix(const char* event, int sink)
{
    return std::string(event) + " " + std::to_string(getpid()) + " " + std::to_string(sink);
}

std::int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

GstPadProbeReturn OnSinkData(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    // Streaming thread.
    const int sink = GPOINTER_TO_INT(data);
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
        Log(Prefix("buffer", sink) + " " +
            std::to_string(gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info))) + " " +
            std::to_string(SteadyNs()));
    } else if ((info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) &&
               GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_EOS) {
        Log(Prefix("eos", sink));
    }
    return GST_PAD_PROBE_OK;
}

void MarkGone(gpointer data, GObject*)
{
    Log(Prefix("gone", GPOINTER_TO_INT(data)));
}

CGstElementPtr MakeWatchedSink()
{
    CGstElementPtr sink = AdoptElement(gst_element_factory_make("fakesink", nullptr));
    if (!sink)
        return nullptr;
    g_object_set(sink.get(), "sync", TRUE, nullptr);
    const int number = g_nSinks++;
    Log(Prefix("made", number));
    const CGstPadPtr pad(gst_element_get_static_pad(sink.get(), "sink"));
    gst_pad_add_probe(pad.get(),
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                   GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      OnSinkData, GINT_TO_POINTER(number), nullptr);
    g_object_weak_ref(G_OBJECT(sink.get()), MarkGone, GINT_TO_POINTER(number));
    return sink;
}

} // namespace

int main(int argc, char** argv)
{
    // Prepared as the real player prepares itself: it dies with the test that started it.
    if (const auto status = PreparePlayerProgram(argc, argv))
        return *status;
    const char* watch = std::getenv("TAVORO_SINK_WATCH");
    if (watch && *watch) {
        g_nWatchFd = open(watch, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (g_nWatchFd >= 0)
            SetAudioSinkFactory(MakeWatchedSink);
    }
    return RunPlayerSession(kPlayerSocketFd);
}
