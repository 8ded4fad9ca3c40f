#include "player/runtimeexamination.h"

#include "player/audiosink.h"
#include "player/gsthandle.h"

#include <string>

namespace {

// Made once, which loads its plug-in: the proof that it works, and the first song and the start
// sound, which come right after the examination, then start without loading it.
bool HasElement(const char* name)
{
    return AdoptElement(gst_element_factory_make(name, nullptr)) != nullptr;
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

CRuntimeReport ExamineRuntime()
{
    CRuntimeReport report;
    guint major = 0;
    guint minor = 0;
    guint micro = 0;
    guint nano = 0;
    gst_version(&major, &minor, &micro, &nano);
    report.version =
        std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(micro);
    for (const char* name : {"playbin", "wavparse", "audioconvert", "audioresample", "appsrc"}) {
        if (!HasElement(name))
            report.missing.push_back(std::string("the element ") + name);
    }
    if (!HasMp3Element(GST_ELEMENT_FACTORY_TYPE_PARSER))
        report.missing.push_back("an MP3 parser");
    if (!HasMp3Element(GST_ELEMENT_FACTORY_TYPE_DECODER))
        report.missing.push_back("an MP3 decoder");
    if (!MakeConfiguredAudioSink())
        report.missing.push_back("the audio sink");
    return report;
}
