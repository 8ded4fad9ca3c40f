#include "player/audioplugins.h"

#include "player/gsthandle.h"

#include <gst/gst.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

// Whether the class, split at its slashes, holds the word.
bool HasWord(const std::string& klass, const char* word)
{
    const std::size_t length = std::strlen(word);
    for (std::size_t at = klass.find(word); at != std::string::npos;
         at = klass.find(word, at + 1)) {
        const bool bStarts = at == 0 || klass[at - 1] == '/';
        const bool bEnds = at + length == klass.size() || klass[at + length] == '/';
        if (bStarts && bEnds)
            return true;
    }
    return false;
}

// Several MP3 decoders may be installed at the same rank, and playbin would take the first by
// name: FFmpeg's (gst-libav), which maps all of FFmpeg and the libraries of its filters, tens of
// megabytes, where the decoder of GStreamer's good plug-ins (mpg123) maps a few hundred
// kilobytes. The player prefers the small one where it is installed.
void PreferTheSmallMp3Decoder()
{
    if (const CGstElementFactoryPtr decoder{gst_element_factory_find("mpg123audiodec")})
        gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(decoder.get()), GST_RANK_PRIMARY);
}

} // namespace

bool IsRefusedElementClass(const char* klass)
{
    const std::string text = klass ? klass : "";
    if (!HasWord(text, "Decoder") && !HasWord(text, "Parser") && !HasWord(text, "Demuxer"))
        return false;
    if (HasWord(text, "Adaptive"))
        return true;
    return !HasWord(text, "Audio") &&
           (HasWord(text, "Video") || HasWord(text, "Image") || HasWord(text, "Subtitle"));
}

void ChooseAudioPlugins()
{
    GstRegistry* registry = gst_registry_get();
    // Autoplugging takes only elements ranked marginal or above.
    std::map<std::string, std::pair<int, int>> refusedOfPlugin; // refused, all
    const CGstFeatureListPtr factories(
        gst_registry_get_feature_list(registry, GST_TYPE_ELEMENT_FACTORY));
    for (GList* item = factories.get(); item; item = item->next) {
        auto* factory = static_cast<GstElementFactory*>(item->data);
        const bool bRefused = IsRefusedElementClass(
            gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS));
        if (bRefused)
            gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), GST_RANK_NONE);
        const char* plugin = gst_plugin_feature_get_plugin_name(GST_PLUGIN_FEATURE(factory));
        auto& counts = refusedOfPlugin[plugin ? plugin : ""];
        counts.first += bRefused ? 1 : 0;
        ++counts.second;
    }
    // Type finding calls every type finder whatever its rank, loading its plug-in: one that
    // comes with refused elements only (the subtitles' parser brings the subtitles' type
    // finder) would load them for nothing, and run its own reading of the file.
    const CGstFeatureListPtr finders(gst_type_find_factory_get_list());
    for (GList* item = finders.get(); item; item = item->next) {
        auto* finder = static_cast<GstPluginFeature*>(item->data);
        const char* plugin = gst_plugin_feature_get_plugin_name(finder);
        const auto found = refusedOfPlugin.find(plugin ? plugin : "");
        if (found != refusedOfPlugin.end() && found->second.first == found->second.second)
            gst_registry_remove_feature(registry, finder);
    }
    PreferTheSmallMp3Decoder();
}
