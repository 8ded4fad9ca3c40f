#pragma once

#include <gst/gst.h>

#include <memory>

// Owning handles for the GStreamer objects the playback code holds. Every reference the
// playback code takes is released by one of these, never by hand.

struct CGstObjectUnref
{
    void operator()(gpointer object) const { gst_object_unref(object); }
};

template <typename T> using TGstObjectPtr = std::unique_ptr<T, CGstObjectUnref>;
using CGstElementPtr = TGstObjectPtr<GstElement>;
using CGstBusPtr = TGstObjectPtr<GstBus>;
using CGstPadPtr = TGstObjectPtr<GstPad>;
using CGstElementFactoryPtr = TGstObjectPtr<GstElementFactory>;

struct CGstMessageUnref
{
    void operator()(GstMessage* message) const { gst_message_unref(message); }
};
using CGstMessagePtr = std::unique_ptr<GstMessage, CGstMessageUnref>;

struct CGstCapsUnref
{
    void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
};
using CGstCapsPtr = std::unique_ptr<GstCaps, CGstCapsUnref>;

struct CGstTagListUnref
{
    void operator()(GstTagList* list) const { gst_tag_list_unref(list); }
};
using CGstTagListPtr = std::unique_ptr<GstTagList, CGstTagListUnref>;

struct CGstFeatureListFree
{
    void operator()(GList* list) const { gst_plugin_feature_list_free(list); }
};
using CGstFeatureListPtr = std::unique_ptr<GList, CGstFeatureListFree>;

struct CGFree
{
    void operator()(gpointer memory) const { g_free(memory); }
};
using CGCharPtr = std::unique_ptr<gchar, CGFree>;

struct CGErrorFree
{
    void operator()(GError* error) const { g_error_free(error); }
};
using CGErrorPtr = std::unique_ptr<GError, CGErrorFree>;

// Takes ownership of a newly made element. New elements start with a floating reference;
// sinking it makes the handle the one owner, so a bin that adopts the element later adds
// its own reference instead of taking ours.
inline CGstElementPtr AdoptElement(GstElement* element)
{
    return CGstElementPtr(element ? GST_ELEMENT(gst_object_ref_sink(element)) : nullptr);
}
