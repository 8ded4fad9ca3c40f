#pragma once

#include <QString>

// Writes the jukebox's whole resource set under a folder: bitmaps/NAME.bmp, sounds/NAME.wav and
// icons/128.ico. Returns false, after saying why on standard error, when a file cannot be written.
bool WriteResourceSet(const QString& szFolder);
