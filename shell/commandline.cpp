#include "shell/commandline.h"

#include "app/pathtext.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace {

bool IsFile(const std::string& path)
{
    struct stat info = {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The path made absolute against the current folder, "." and ".." parts taken out by name (no
// link is resolved); as it stands when the current folder cannot be read.
std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().native();
}

} // namespace

std::string HelpText()
{
    return std::string(kUsage) +
           "\n"
           "Plays the MP3 songs of FOLDER (else of the current folder) one after another.\n"
           "  --music-folder     plays your music folder and the folders in it\n"
           "  SONG               plays the MP3 file as one dropped on the window: in the jukebox\n"
           "                     that runs, else in a new one started in the song's folder\n"
           "  --send-command N   hands window command N to the jukebox that runs (48 switches\n"
           "                     it off, 64 opens the language picker)\n"
           "  --help, --version  say this, or the version\n"
           "\n"
           "One jukebox runs at a time: a start while one runs hands its song to it, or brings\n"
           "it to the front.\n";
}

const char kVersionText[] = "tavoro-jukebox " TAVORO_VERSION "\n";

CCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CCommandLine line;
    if (arguments.empty())
        return line;
    const std::string& first = arguments.front();
    if (first == "--send-command") {
        if (arguments.size() != 2) {
            line.action = CCommandLine::kWrong;
            line.error = QStringLiteral("--send-command takes one command number");
            return line;
        }
        line.action = CCommandLine::kSendCommand;
        line.command = QString::fromStdString(arguments.at(1));
        return line;
    }
    // The menu entry passes the files a file manager opens with it (%F) after its option: the
    // first is played, as one file dropped on the window.
    const bool bFirstIsSong = IsFile(first);
    if ((first == "--music-folder" && arguments.size() > 1) || bFirstIsSong) {
        const std::string& song = bFirstIsSong ? first : arguments.at(1);
        if (!IsFile(song)) {
            line.action = CCommandLine::kWrong;
            line.error = QStringLiteral("%1 is not a song file").arg(PathToText(song));
            return line;
        }
        line.song = AbsolutePath(song);
        line.folder = line.song.substr(0, line.song.rfind('/'));
        if (line.folder.empty())
            line.folder = "/";
        return line;
    }
    if (arguments.size() != 1) {
        line.action = CCommandLine::kWrong;
        line.error = QStringLiteral("only one start folder can be given");
        return line;
    }
    if (first == "--help" || first == "-h") {
        line.action = CCommandLine::kHelp;
    } else if (first == "--version") {
        line.action = CCommandLine::kVersion;
    } else if (first == "--music-folder") {
        line.folder = TextToPath(MusicFolder());
        line.bMusicLibrary = true;
    } else if (first.compare(0, 2, "--") == 0) {
        line.action = CCommandLine::kWrong;
        line.error = QStringLiteral("unknown option %1").arg(PathToText(first));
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
