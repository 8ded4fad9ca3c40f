#pragma once

#include <QByteArray>

// The five interface sounds, each a complete WAVE file: mono, 22050 Hz, 16-bit PCM, of the exact
// byte size the jukebox's resource table gives.
QByteArray MakeClickSound();         // CLICK, 2404 bytes: a short soft click
QByteArray MakeTurnOnSound();        // TURNON, 36524 bytes: a rising power-on sweep
QByteArray MakeTurnOffSound();       // TURNOFF, 33836 bytes: a falling power-off sweep
QByteArray MakeChangeStationSound(); // CHANGESTATION, 84530 bytes: a radio dial tuning across
QByteArray MakeTavoroSound();        // TAVORO, 286848 bytes: the start jingle, 6.5 s
