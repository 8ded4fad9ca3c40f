// tavoro-registryseedgen OUTPUT: a build tool of the program's own. Makes GStreamer's registry of
// the plug-ins installed on the building machine, as OUTPUT, which the player copies as the start
// of its own registry (player/pluginregistry.h).
#include <gst/gst.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavoro-registryseedgen OUTPUT\n");
        return 2;
    }
    // Made afresh: nothing of an earlier build's registry is kept.
    unlink(argv[1]);
    g_setenv("GST_REGISTRY_1_0", argv[1], TRUE);
    g_unsetenv("GST_REGISTRY");
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        std::fprintf(stderr, "tavoro-registryseedgen: GStreamer does not initialise: %s\n",
                     error ? error->message : "no reason given");
        return 1;
    }
    // GStreamer has written the registry while it initialised. The tool ends here, without
    // GStreamer's own teardown, which a sanitized build would take for leaks.
    const bool written = access(argv[1], R_OK) == 0;
    if (!written)
        std::fprintf(stderr, "tavoro-registryseedgen: no registry was written to %s\n", argv[1]);
    std::_Exit(written ? 0 : 1);
}
