#pragma once

#include <QString>

// `tavoro-jukebox --send-command N`: sends the system command N (decimal, or hexadecimal with
// 0x) to the running jukebox over the session bus. Returns the exit status: 0 when the jukebox
// took it, 1 when no jukebox runs or there is no session bus, 2 when N is no number; the
// reason goes to standard error. Opens no window and touches no settings.
int SendCommandToJukebox(const QString& argument);
