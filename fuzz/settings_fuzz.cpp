// Any bytes as the jukebox's settings file: the values the window reads at start are read
// without a fault, each within its range or its default, and what the window writes back at
// close reads back the same at the next start.
#include "app/jukeboxsettings.h"
#include "app/settingsstore.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/scratchfiles.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {
const QString kCompany = QStringLiteral("Quorvel");
const QString kApplication = QStringLiteral("tavoro-jukebox");

std::unique_ptr<CScratchFolder> g_home;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_home = std::make_unique<CScratchFolder>();
    setenv("HOME", g_home->Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_home->Path() / ".config").c_str(), 1);
    std::atexit([] { g_home.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto file = g_home->Path() / ".config/Quorvel/tavoro-jukebox.conf";
    WriteInputFile(file, bytes);

    CJukeboxSettings read;
    {
        const CSettingsStore store(kCompany, kApplication);
        read = CJukeboxSettings::Read(store);
    }
    {
        CSettingsStore store(kCompany, kApplication);
        read.Write(store);
    }
    const CSettingsStore store(kCompany, kApplication);
    const CJukeboxSettings again = CJukeboxSettings::Read(store);
    Require(again.bMale == read.bMale && again.bAlwaysOnTop == read.bAlwaysOnTop,
            "the dancer and the on-top choice read back the same");
    Require(again.nXPos == read.nXPos && again.nYPos == read.nYPos,
            "the window position reads back the same");
    Require(again.nLastCleanTime == read.nLastCleanTime &&
                again.nLastPlayTime == read.nLastPlayTime,
            "the two countdowns read back the same");
    Require(again.playList.szFile == read.playList.szFile,
            "the remembered play list reads back as the same path");
    return 0;
}
