#include "shell/commandline.h"
#include "shell/jukeboxapp.h"
#include "shell/sendcommand.h"
#include "shell/sessionbus.h"
#include "shell/waylandsession.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    // Sending a command needs no display: no window system is contacted for it.
    if (const CCommandLine line = ParseCommandLine(rawArguments);
        line.action == CCommandLine::kSendCommand) {
        QCoreApplication application(argc, argv);
        return SendCommandToJukebox(line.command);
    }

    ChooseXwaylandOnWaylandSession();
    QApplication application(argc, argv);
    // Lets the desktop (a Wayland compositor, a task bar) tie the windows to the menu entry and
    // its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryId));
    const CCommandLine line = ParseCommandLine(QCoreApplication::arguments().mid(1));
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
    if (!line.folder.isEmpty() && !QDir::setCurrent(line.folder)) {
        std::fprintf(stderr, "tavoro-jukebox: cannot open the folder %s\n",
                     qPrintable(line.folder));
        return 1;
    }
    CJukeboxApp theApp;
    theApp.InitInstance();
    return 0;
}
