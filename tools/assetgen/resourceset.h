#pragma once

#include <QString>

// Writes the jukebox's whole resource set under a folder: bitmaps/NAME.bmp, sounds/NAME.wav and
// icons/128.ico. Returns false, after saying why on standard error, when a file cannot be written.
bool WriteResourceSet(const QString& szFolder);

// Writes the four localized splash pictures (SPLASH-FRENCH, SPLASH-GERMAN, SPLASH-SPANISH,
// SPLASH-JAPAN) as bitmaps into a folder. They are not part of the resource set, whose
// localized splashes are left empty on purpose; this is for trying them out.
bool WriteLocalizedSplashes(const QString& szFolder);
