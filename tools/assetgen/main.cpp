// tavoro-assetgen: draws the jukebox's pictures, synthesises its sounds and writes them as the
// files that resources/ holds (the desktop icons included), and makes the demo songs bundled for
// trying the jukebox out.
#include "tools/assetgen/demosongs.h"
#include "tools/assetgen/resourceset.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tavoro-assetgen --resources DIR\n"
                         "       tavoro-assetgen --demo-songs DIR\n"
                         "       tavoro-assetgen --localized-splashes DIR\n"
                         "       tavoro-assetgen --desktop-icons DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Text is drawn with the fonts of this machine; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return Usage();
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "tavoro-assetgen: cannot create %s\n", argv[2]);
        return 1;
    }
    if (std::strcmp(argv[1], "--resources") == 0)
        return WriteResourceSet(folder) ? 0 : 1;
    if (std::strcmp(argv[1], "--demo-songs") == 0)
        return WriteDemoSongs(folder) ? 0 : 1;
    if (std::strcmp(argv[1], "--localized-splashes") == 0)
        return WriteLocalizedSplashes(folder) ? 0 : 1;
    if (std::strcmp(argv[1], "--desktop-icons") == 0)
        return WriteDesktopIcons(folder) ? 0 : 1;
    return Usage();
}
