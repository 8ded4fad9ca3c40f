#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

// The splash, the About box's pictures, the record and the icon's images. nScale 2 draws a
// picture for screens at twice the scale (see NewCanvas).

enum class ESplashLanguage
{
    English,
    French,
    German,
    Spanish,
    Japanese
};

// 320 x 240: the title over a lit jukebox with notes flying out of it.
QImage DrawSplash(ESplashLanguage language, int nScale = 1);
// 83 x 144: the jukebox standing on its own.
QImage DrawAboutJukebox(int nScale = 1);
// 102 x 36: the name in gold letters with a note.
QImage DrawAboutLogo(int nScale = 1);
// 76 x 68: a cluster of notes.
QImage DrawAboutNotes(int nScale = 1);
// 90 x 70: a record with its label, half out of its sleeve.
QImage DrawRecord(int nScale = 1);
// A square icon image with a transparent background: the jukebox, simplified at small sizes.
QImage DrawIconImage(int nSize);

// The jukebox drawing itself, filling the given rectangle (about 0.6 wide for 1 high).
// nDetail 0 is the small icon's simplified drawing, 2 the full drawing.
void DrawJukebox(QPainter& painter, const QRectF& rect, int nDetail);
