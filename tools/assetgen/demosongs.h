#pragma once

#include <QString>

// Writes a few short synthesised tunes as WAVE files (44100 Hz stereo) into a folder, named
// after their titles. Returns false, after saying why on standard error, when one cannot be
// written.
bool WriteDemoSongs(const QString& szFolder);
