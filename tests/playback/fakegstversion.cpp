// Preloaded into a process to stand in for GStreamer's gst_version, so that the runtime gate
// sees the version named by TAVORO_FAKE_GST_VERSION ("1.19.90") instead of this machine's.
// Everything else stays the real GStreamer of this machine.
#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void gst_version(unsigned* major, unsigned* minor,
                                                                   unsigned* micro, unsigned* nano)
{
    unsigned parts[4] = {0, 0, 0, 0};
    if (const char* text = std::getenv("TAVORO_FAKE_GST_VERSION"))
        std::sscanf(text, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    *major = parts[0];
    *minor = parts[1];
    *micro = parts[2];
    *nano = parts[3];
}
