// The player program as the tests start it: the real player, whose every sink, while the
// environment names a watch file in TAVORO_SINK_WATCH, is a fakesink (sync=true, so it plays in
// real time) that appends to that file what reaches it, one line per event:
//   made PID N / buffer PID N BYTES STEADY_NS PEAK / eos PID N / gone PID N
// where N numbers the sinks of this process from 0 and PEAK is the buffer's loudest sample in
// millionths of full scale (-1 for a sample format it does not read). While the file that
// TAVORO_SINK_HOLD names exists, a sink holds each buffer it has been given (after writing its
// line), as an output that takes no sound does: a corked or suspended stream, a stopped sound
// server. With TAVORO_TEST_KERNEL_WITHOUT it runs on a kernel without those parts of the
// sandbox (tests/playback/pretendkernel.h). Without the variables it is the plain player.
#include "player/audiosink.h"
#include "player/playerconfinement.h"
#include "player/playersession.h"
#include "protocol/playerprotocol.h"
#include "tests/playback/pretendkernel.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

int g_nWatchFd = -1;
std::atomic<int> g_nSinks{0};
const char* g_szHold = nullptr;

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

// The loudest sample of an interleaved S16LE or F32LE buffer, in millionths of full scale; what
// the song's stream volume did to it is in there.
long long PeakMillionths(GstPad* pad, GstBuffer* buffer)
{
    const CGstCapsPtr caps(gst_pad_get_current_caps(pad));
    if (!caps || gst_caps_get_size(caps.get()) == 0)
        return -1;
    const gchar* format = gst_structure_get_string(gst_caps_get_structure(caps.get(), 0), "format");
    if (!format)
        return -1;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return -1;
    double peak = -1.0;
    if (std::strcmp(format, "S16LE") == 0) {
        peak = 0.0;
        for (gsize i = 0; i + 1 < map.size; i += 2) {
            std::int16_t sample = 0;
            std::memcpy(&sample, map.data + i, 2);
            peak = std::max(peak, std::fabs(sample / 32768.0));
        }
    } else if (std::strcmp(format, "F32LE") == 0) {
        peak = 0.0;
        for (gsize i = 0; i + 3 < map.size; i += 4) {
            float sample = 0;
            std::memcpy(&sample, map.data + i, 4);
            peak = std::max(peak, static_cast<double>(std::fabs(sample)));
        }
    }
    gst_buffer_unmap(buffer, &map);
    return peak < 0 ? -1 : std::llround(peak * 1e6);
}

GstPadProbeReturn OnSinkData(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    // Streaming thread.
    const int sink = GPOINTER_TO_INT(data);
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        Log(Prefix("buffer", sink) + " " + std::to_string(gst_buffer_get_size(buffer)) + " " +
            std::to_string(SteadyNs()) + " " + std::to_string(PeakMillionths(pad, buffer)));
        // Inside the sink's streaming, where an output that takes no sound holds a buffer.
        while (g_szHold && access(g_szHold, F_OK) == 0)
            usleep(10000);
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
    // On a kernel that lacks what the environment says, when it says so.
    const char* pretend = std::getenv(kPretendKernelWithout);
    if (!PretendKernelWithout(pretend ? pretend : ""))
        return 3;
    // Prepared as the real player prepares itself: it dies with the test that started it.
    if (const auto status = PreparePlayerProgram(argc, argv))
        return *status;
    g_szHold = std::getenv("TAVORO_SINK_HOLD");
    const char* watch = std::getenv("TAVORO_SINK_WATCH");
    if (watch && *watch) {
        g_nWatchFd = open(watch, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (g_nWatchFd >= 0)
            SetAudioSinkFactory(MakeWatchedSink);
    }
    return RunPlayerSession(kPlayerSocketFd);
}
