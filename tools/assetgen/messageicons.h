#pragma once

#include <QImage>

// The icons of the message boxes: a square of 32 pixels on a transparent ground, drawn again at
// nScale times the size for screens at that scale.

enum class EMessageIconArt
{
    Information, // a blue disc with a white "i"
    Warning,     // an amber triangle with a dark "!"
    Error,       // a red disc with a white cross
};

inline constexpr int kMessageIconSize = 32;

QImage DrawMessageIcon(EMessageIconArt art, int nScale = 1);
