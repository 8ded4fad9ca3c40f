// Any bytes as the companion game's settings file: the language read from it is always one
// the jukebox knows.
#include "app/appstate.h"
#include "app/languagedetect.h"
#include "app/settingsstore.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/scratchfiles.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace {
// The values ReadGameLanguage may leave in the state, whatever the file holds; 8 and 10 to 13 are
// gaps, so a plain range check would not do.
const std::set<int> kKnownCodes = {1, 2, 3, 4, 5, 6, 7, 9, 14, 15, 16, 17, 18, 19, 20};

// Made once before the first input and shared by all of them; the exit handler resets it, which
// removes the folder.
std::unique_ptr<CScratchFolder> g_root;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_root = std::make_unique<CScratchFolder>();
    setenv("HOME", g_root->Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_root->Path() / "user").c_str(), 1);
    // The input goes under "system", while this target writes nothing under "user".
    setenv("XDG_CONFIG_DIRS", (g_root->Path() / "system").c_str(), 1);
    std::atexit([] { g_root.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteInputFile(g_root->Path() / "system/Quorvel/The Tavoro.conf",
                   std::string(reinterpret_cast<const char*>(data), size));
    CSettingsStore store(QStringLiteral("Quorvel"), QStringLiteral("tavoro-jukebox"));
    CAppState state;
    // Not a known code, so a read that left the field untouched would fail the check below.
    state.m_nLanguage = -7;
    ReadGameLanguage(store, state);
    Require(kKnownCodes.count(state.m_nLanguage) == 1, "the game's file gives a known language");
    return 0;
}
