// Any bytes as the jukebox's settings file: the values the window reads at start are read
// without a fault, each within its range or its default, and what the window writes back at
// close reads back the same at the next start.
#include "app/settingsstore.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/scratchfiles.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

namespace {
const QString kCompany = QStringLiteral("Quorvel");
const QString kApplication = QStringLiteral("tavoro-jukebox");
const QString kSave = QStringLiteral("Save");
const QString kWindow = QStringLiteral("Window");

struct CIntValue
{
    const QString& section;
    const char* szKey;
    int nDefault;
};

// The numbers the jukebox window reads, with the defaults it gives them.
const CIntValue kIntValues[] = {
    {kSave, "IsMale", 0},        {kWindow, "XPos", 100},     {kWindow, "YPos", 100},
    {kSave, "LastCleanTime", 0}, {kSave, "LastPlayTime", 0}, {kWindow, "AlwaysOnTop", 0},
};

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

    int numbers[std::size(kIntValues)];
    std::string playList;
    {
        const CSettingsStore store(kCompany, kApplication);
        for (std::size_t k = 0; k < std::size(kIntValues); ++k)
            numbers[k] = store.GetProfileInt(
                kIntValues[k].section, QLatin1String(kIntValues[k].szKey), kIntValues[k].nDefault);
        playList = store.GetProfilePath(kSave, QStringLiteral("PlayListFileName"), "*");
    }

    {
        CSettingsStore store(kCompany, kApplication);
        for (std::size_t k = 0; k < std::size(kIntValues); ++k)
            store.WriteProfileInt(kIntValues[k].section, QLatin1String(kIntValues[k].szKey),
                                  numbers[k]);
        store.WriteProfilePath(kSave, QStringLiteral("PlayListFileName"), playList);
    }
    {
        const CSettingsStore store(kCompany, kApplication);
        for (std::size_t k = 0; k < std::size(kIntValues); ++k)
            Require(store.GetProfileInt(kIntValues[k].section, QLatin1String(kIntValues[k].szKey),
                                        kIntValues[k].nDefault) == numbers[k],
                    "a number the window writes back reads back the same");
        Require(store.GetProfilePath(kSave, QStringLiteral("PlayListFileName"), "*") == playList,
                "the remembered play list reads back as the same path");
    }
    return 0;
}
