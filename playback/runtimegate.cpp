#include "playback/runtimegate.h"

#include "playback/audiosink.h"
#include "playback/gsthandle.h"
#include "playback/versiontext.h"

#include <string>

namespace {

std::string RuntimeVersionText()
{
    guint major = 0;
    guint minor = 0;
    guint micro = 0;
    guint nano = 0;
    gst_version(&major, &minor, &micro, &nano);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(micro);
}

bool HasElement(const char* name)
{
    return CGstElementFactoryPtr(gst_element_factory_find(name)) != nullptr;
}

// playbin picks the MP3 parser and decoder by their capabilities, so ask the same way.
bool HasMp3Element(GstElementFactoryListType type)
{
    const CGstFeatureListPtr candidates(gst_element_factory_list_get_elements(
        type | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_MARGINAL));
    const CGstCapsPtr mp3(gst_caps_from_string("audio/mpeg, mpegversion=(int)1, layer=(int)3"));
    const CGstFeatureListPtr fitting(
        gst_element_factory_list_filter(candidates.get(), mp3.get(), GST_PAD_SINK, FALSE));
    return fitting != nullptr;
}

} // namespace

bool IsPlaybackRuntimeMissing()
{
    if (!InitialiseGStreamer())
        return true;
    if (!IsVersionAtLeast(RuntimeVersionText(), kMinimumGStreamerVersion))
        return true;
    for (const char* name : {"playbin", "wavparse", "audioconvert", "audioresample", "appsrc"}) {
        if (!HasElement(name))
            return true;
    }
    if (!HasMp3Element(GST_ELEMENT_FACTORY_TYPE_PARSER) ||
        !HasMp3Element(GST_ELEMENT_FACTORY_TYPE_DECODER))
        return true;
    return MakeAudioSink() == nullptr;
}
