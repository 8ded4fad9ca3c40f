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

} // namespace

int main(int argc, char** argv)
{
    // Sending a command needs no display: no window system is contacted for it.
    if (const CCommandLine line = ParseCommandLine(ArgumentBytes(argc, argv));
        line.action == CCommandLine::kSendCommand) {
        QCoreApplication application(argc, argv);
        return SendCommandToJukebox(line.command);
    }

    // Without a session bus in the environment nothing of the program may start one (libdbus and
    // GLib "autolaunch" a bus daemon through dbus-launch, which outlives the program): Qt's own
    // users of the bus (the accessibility bridge, the platform theme) and the programs the
    // jukebox starts are given an address that names no bus.
    if (!SessionBusIfAny())
        qputenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBusAddress);
    ChooseXwaylandOnWaylandSession();
    // The player program loads GStreamer while the window system is set up here: the start-up
    // check then finds it (nearly) ready.
    CPlayerLaunch player;
    if (const CCommandLine early = ParseCommandLine(ArgumentBytes(argc, argv));
        early.action == CCommandLine::kRun && early.song.empty())
        player = LaunchPlayer(PlayerProgramPath());
    QApplication application(argc, argv);
    // Lets the desktop (a Wayland compositor, a task bar) tie the windows to the menu entry and
    // its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryId));
    // QApplication has taken its own options (-platform, -style…) out of argv.
    const CCommandLine line = ParseCommandLine(ArgumentBytes(argc, argv));
    switch (line.action) {
    case CCommandLine::kHelp:
        std::fputs(kUsage, stdout);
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
        std::fprintf(stderr, "tavoro-jukebox: cannot open the folder %s\n", line.folder.c_str());
        return 1;
    }
    // "Open with" while a jukebox runs: that one plays the song.
    if (!line.song.empty() && HandSongToJukebox(line.song))
        return 0;
    CJukeboxApp theApp;
    theApp.AdoptPlayer(std::move(player));
    if (!line.song.empty())
        theApp.SetSongToPlay(line.song);
    theApp.m_bScanMusicLibrary = line.bMusicLibrary;
    theApp.InitInstance();
    return 0;
}
