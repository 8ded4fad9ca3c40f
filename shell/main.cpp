#include "app/startupidentity.h"
#include "app/startupnotice.h"
#include "playback/playerprocess.h"
#include "shell/commandline.h"
#include "shell/jukeboxapp.h"
#include "shell/sendcommand.h"
#include "shell/sessionbus.h"
#include "shell/waylandsession.h"

#include <QApplication>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The arguments after the program's name as the bytes given: a name that is not UTF-8 keeps
// them (Qt's own list holds text).
std::vector<std::string> ArgumentBytes(int argc, char** argv)
{
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

void Say(const std::string& text)
{
    std::fprintf(stderr, "tavoro-jukebox: %s\n", text.c_str());
}

// The platform given on the command line (-platform NAME), which Qt takes before the
// environment's; empty when none is.
QByteArray PlatformArgument(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            return QByteArray(argv[i + 1]);
    return {};
}

// Handles the command line's answers that need no jukebox; -1 when the jukebox is to run.
int AnswerWithoutJukebox(const CCommandLine& line)
{
    switch (line.action) {
    case CCommandLine::kHelp:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case CCommandLine::kVersion:
        std::fputs(kVersionText, stdout);
        return 0;
    case CCommandLine::kSendCommand:
        std::fprintf(stderr, "tavoro-jukebox: --send-command must come first\n%s", kUsage);
        return 2;
    case CCommandLine::kWrong:
        std::fprintf(stderr, "tavoro-jukebox: %s\n%s", qPrintable(line.error), kUsage);
        return 2;
    case CCommandLine::kRun:
        break;
    }
    // The start folder is the current folder of the whole run, as if the jukebox had been
    // started in it.
    if (!line.folder.empty() && chdir(line.folder.c_str()) != 0) {
        Say("cannot open the folder " + line.folder);
        return 1;
    }
    return -1;
}

// What a hand-over to the running jukebox means for this start: its exit status.
int ReportHandOver(const CHandOver& handOver, const CCommandLine& line)
{
    switch (handOver.eResult) {
    case CHandOver::kTaken:
        // The jukebox that runs keeps its own songs: a folder asked for is not opened.
        if (line.song.empty() && !line.folder.empty() && !line.bMusicLibrary)
            Say("a jukebox runs already: it was brought to the front with its own songs, and " +
                line.folder + " was not opened");
        return 0;
    case CHandOver::kNoAnswer:
        Say("the running jukebox does not answer (waited " +
            std::to_string(kHandOverTimeoutMs / 1000) + " s): no second jukebox is started");
        return 1;
    case CHandOver::kNoJukebox:
        Say("the running jukebox could not be reached");
        return 1;
    case CHandOver::kFailed:
        Say("the running jukebox did not take it: " + handOver.error.toStdString());
        return 1;
    }
    return 1;
}

// Without a window system the program can only hand over to a jukebox that runs.
int RunWithoutWindowSystem(int argc, char** argv, const CStartupIdentity& launch)
{
    QCoreApplication application(argc, argv);
    const CCommandLine line = ParseCommandLine(ArgumentBytes(argc, argv));
    if (const int status = AnswerWithoutJukebox(line); status >= 0)
        return status;
    const std::optional<QDBusConnection> bus = SessionBusIfAny();
    if (bus && bus->isConnected()) {
        const CHandOver handOver = HandOverToJukebox(*bus, line.song, launch);
        if (handOver.eResult != CHandOver::kNoJukebox)
            return ReportHandOver(handOver, line);
    }
    Say("no display: no jukebox runs, and a new one needs a window system (DISPLAY or "
        "WAYLAND_DISPLAY)");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // What needs no window is answered before anything else starts: no display, bus or
    // settings are touched for it.
    const CCommandLine early = ParseCommandLine(ArgumentBytes(argc, argv));
    if (early.action == CCommandLine::kHelp || early.action == CCommandLine::kVersion)
        return AnswerWithoutJukebox(early);
    if (early.action == CCommandLine::kSendCommand) {
        QCoreApplication application(argc, argv);
        return SendCommandToJukebox(early.command);
    }
    // Read before Qt's X11 platform takes the start-up id out of the environment.
    const CStartupIdentity launch = StartupIdentityOfEnvironment();

    // Without a session bus in the environment nothing of the program may start one (libdbus and
    // GLib "autolaunch" a bus daemon through dbus-launch, which outlives the program): Qt's own
    // users of the bus (the accessibility bridge, the platform theme) and the programs the
    // jukebox starts are given an address that names no bus.
    if (!SessionBusIfAny())
        qputenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBusAddress);
    ChooseXwaylandOnWaylandSession();
    if (!HasWindowSystem(CDisplayEnvironment::FromProcess(), PlatformArgument(argc, argv)))
        return RunWithoutWindowSystem(argc, argv, launch);

    // The player program loads GStreamer while the window system is set up here: the start-up
    // check then finds it (nearly) ready. A start that hands over to a running jukebox closes
    // its socket as it ends, which ends it too.
    CPlayerLaunch player;
    if (early.action == CCommandLine::kRun)
        player = LaunchPlayer(PlayerProgramPath());
    QApplication application(argc, argv);
    // Lets the desktop (a Wayland compositor, a task bar) tie the windows to the menu entry and
    // its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryId));
    // QApplication has taken its own options (-platform, -style…) out of argv.
    const CCommandLine line = ParseCommandLine(ArgumentBytes(argc, argv));
    if (const int status = AnswerWithoutJukebox(line); status >= 0)
        return status;

    CJukeboxApp theApp;
    theApp.AdoptPlayer(std::move(player));
    theApp.m_bScanMusicLibrary = line.bMusicLibrary;
    // The names are taken as the program starts, so that a second start at any moment finds
    // this jukebox. While another holds them, that one is the jukebox: this start hands over to
    // it. One that ends meanwhile leaves its names free, and this start takes them after all.
    for (int nTry = 1; theApp.TakeSessionBusNames() == CSessionBusInterfaces::kHeldByAnother;
         ++nTry) {
        const CHandOver handOver =
            HandOverToJukebox(QDBusConnection::sessionBus(), line.song, launch);
        if (handOver.eResult == CHandOver::kNoJukebox && nTry < 3)
            continue;
        // The launcher waits for this start: a jukebox that took over ends its notice, else
        // this start does, as it ends without a window.
        if (handOver.eResult != CHandOver::kTaken)
            EndStartupNotice(launch);
        return ReportHandOver(handOver, line);
    }
    if (!line.song.empty())
        theApp.SetSongToPlay(line.song);
    theApp.InitInstance();
    return 0;
}
