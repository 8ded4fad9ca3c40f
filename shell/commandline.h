#pragma once

#include <QString>

#include <string>
#include <vector>

// What the jukebox was asked for on its command line:
//   tavoro-jukebox [FOLDER]             runs in FOLDER (else in the current folder)
//   tavoro-jukebox --music-folder       runs in the user's music folder (the menu entry's way)
//   tavoro-jukebox [--music-folder] SONG…  plays the first song as a drop of it would ("Open
//                                       with"): in the running jukebox, else in a new one
//                                       started in the song's folder
//   tavoro-jukebox --send-command N     hands system command N to the running jukebox
//   tavoro-jukebox --help | --version   says how to use it, or its version
// While a jukebox runs, a start without a song brings it to the front instead of starting a
// second one.
struct CCommandLine
{
    enum EAction
    {
        kRun,
        kSendCommand,
        kHelp,
        kVersion,
        // The arguments make no sense: `error` says why.
        kWrong,
    };
    EAction action = kRun;
    // The start folder (the file system's bytes, as given); empty for the current one.
    std::string folder;
    // The folder is the user's music library (--music-folder): its subfolders are scanned too.
    bool bMusicLibrary = false;
    // The song to play as a drop of it would, as an absolute path (the file system's bytes);
    // empty for none.
    std::string song;
    QString command;
    QString error;
};

// Reads the arguments after the program's name, as the bytes the program was given: a file or
// folder name that is not UTF-8 keeps them.
CCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
// The user's music folder (XDG_MUSIC_DIR), or the home folder when it does not exist.
QString MusicFolder();

inline constexpr char kUsage[] = "usage: tavoro-jukebox [FOLDER | --music-folder | SONG]\n"
                                 "       tavoro-jukebox --send-command N\n"
                                 "       tavoro-jukebox --help | --version\n";
// What --help says: the usage, and what each form does.
std::string HelpText();
// What --version says: the program's name and version, on one line.
extern const char kVersionText[];
