#include "player/audiosink.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

namespace {

std::function<CGstElementPtr()>& SinkFactory()
{
    static std::function<CGstElementPtr()> s_factory;
    return s_factory;
}

// How much sound the device's ring buffer holds ahead of what is heard. With GStreamer's 200 ms
// the sound server asks for more so often that a playing song costs about 40 % more CPU than
// with 400 ms. Stopping still silences at once (the buffer is dropped), and a new song fills it
// faster than it plays, so nothing starts later.
constexpr gint64 kBufferMicroseconds = 400000;

// The desktop entry whose icon a sound server's mixer shows beside the jukebox's streams.
constexpr char kIconName[] = "com.quorvel.TavoroJukebox";

// autoaudiosink makes its real sink (pulsesink, alsasink) when it gets ready, before the sink
// opens the device and reads its buffer size; a sound server's sink is told what the stream is.
void PrepareChosenSink(GstBin*, GstElement* child, gpointer data)
{
    GObjectClass* kind = G_OBJECT_GET_CLASS(child);
    if (g_object_class_find_property(kind, "buffer-time"))
        g_object_set(child, "buffer-time", kBufferMicroseconds, nullptr);
    if (g_object_class_find_property(kind, "stream-properties")) {
        const char* role =
            GPOINTER_TO_INT(data) == static_cast<int>(EAudioRole::kEvent) ? "event" : "music";
        GstStructure* properties =
            gst_structure_new("props", "media.role", G_TYPE_STRING, role, "application.icon_name",
                              G_TYPE_STRING, kIconName, nullptr);
        g_object_set(child, "stream-properties", properties, nullptr);
        gst_structure_free(properties);
    }
}

bool IsBlank(const std::string& text)
{
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

bool InitialiseGStreamer()
{
    return gst_init_check(nullptr, nullptr, nullptr);
}

CGstElementPtr MakeAudioSink(EAudioRole role)
{
    if (SinkFactory())
        return SinkFactory()();
    return MakeConfiguredAudioSink(role);
}

CGstElementPtr MakeConfiguredAudioSink(EAudioRole role)
{
    const char* variable = std::getenv("TAVORO_AUDIO_SINK");
    const std::string description = variable ? variable : "";
    if (IsBlank(description)) {
        CGstElementPtr sink = AdoptElement(gst_element_factory_make("autoaudiosink", nullptr));
        if (sink && GST_IS_BIN(sink.get()))
            g_signal_connect(sink.get(), "element-added", G_CALLBACK(PrepareChosenSink),
                             GINT_TO_POINTER(static_cast<int>(role)));
        return sink;
    }
    GError* rawError = nullptr;
    // Ghost the unlinked sink pad so the bin can stand wherever a sink element can.
    GstElement* bin = gst_parse_bin_from_description(description.c_str(), TRUE, &rawError);
    const CGErrorPtr error(rawError);
    CGstElementPtr sink = AdoptElement(bin);
    // A description that names a missing element may still give a partial bin: not a sink.
    if (error || !sink) {
        // The refusal ends up as the "runtime missing" error, which blames the installation;
        // say which setting was refused, once, so the user can mend it.
        static std::once_flag s_told;
        std::call_once(s_told, [&] {
            std::fprintf(stderr,
                         "tavoro-jukebox: TAVORO_AUDIO_SINK=\"%s\" was refused: it does not "
                         "describe a usable GStreamer sink (%s)\n",
                         description.c_str(), error ? error->message : "no element");
        });
        return nullptr;
    }
    return sink;
}

void SetAudioSinkFactory(std::function<CGstElementPtr()> factory)
{
    SinkFactory() = std::move(factory);
}
