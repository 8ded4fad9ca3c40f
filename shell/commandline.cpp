#include "shell/commandline.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

CCommandLine ParseCommandLine(const QStringList& arguments)
{
    CCommandLine line;
    if (arguments.isEmpty())
        return line;
    const QString& first = arguments.front();
    if (first == QLatin1String("--send-command")) {
        if (arguments.size() != 2) {
            line.action = CCommandLine::kWrong;
            line.error = QStringLiteral("--send-command takes one command number");
            return line;
        }
        line.action = CCommandLine::kSendCommand;
        line.command = arguments.at(1);
        return line;
    }
    // The menu entry passes the files a file manager opens with it (%F) after its option: the
    // first is played, as one file dropped on the window.
    const bool bFirstIsSong = QFileInfo(first).isFile();
    if ((first == QLatin1String("--music-folder") && arguments.size() > 1) || bFirstIsSong) {
        const QString song = bFirstIsSong ? first : arguments.at(1);
        const QFileInfo file(song);
        if (!file.isFile()) {
            line.action = CCommandLine::kWrong;
            line.error = QStringLiteral("%1 is not a song file").arg(song);
            return line;
        }
        line.song = file.absoluteFilePath();
        line.folder = file.absolutePath();
        return line;
    }
    if (arguments.size() != 1) {
        line.action = CCommandLine::kWrong;
        line.error = QStringLiteral("only one start folder can be given");
        return line;
    }
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        line.action = CCommandLine::kHelp;
    } else if (first == QLatin1String("--music-folder")) {
        line.folder = MusicFolder();
        line.bMusicLibrary = true;
    } else if (first.startsWith(QLatin1String("--"))) {
        line.action = CCommandLine::kWrong;
        line.error = QStringLiteral("unknown option %1").arg(first);
    } else {
        line.folder = first;
    }
    return line;
}

QString MusicFolder()
{
    // Qt reads the XDG user-dirs file; without an entry it names ~/Music, which may not exist.
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QDir(music).exists())
        return music;
    return QDir::homePath();
}
