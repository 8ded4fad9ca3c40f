#pragma once

#include <QString>

#include <string>

// `tavoro-jukebox --send-command N`: sends the system command N (decimal, or hexadecimal with
// 0x) to the running jukebox over the session bus. Returns the exit status: 0 when the jukebox
// took it, 1 when no jukebox runs or there is no session bus, 2 when N is no number; the
// reason goes to standard error. Opens no window and touches no settings.
int SendCommandToJukebox(const QString& argument);

// "Open with": hands the song (an absolute path) to the jukebox that runs on the session bus,
// which plays it as a drop of that file. False when there is no bus or no jukebox on it, or the
// jukebox did not answer within 10 s.
bool HandSongToJukebox(const std::string& song);
