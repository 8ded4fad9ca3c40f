#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

// What the pictures share: the dialog's colours and the fonts they are lettered in.

inline const QColor kDialogBlue(0, 80, 143);

// A picture of the given size filled with a colour, ready to be painted on. At a scale of 2 it
// holds twice as many pixels each way and is painted on in the same coordinates, so the same
// drawing makes the picture for screens at twice the scale.
QImage NewCanvas(QSize size, QColor fill = kDialogBlue, int nScale = 1);

// The lettering fonts: a friendly rounded hand for titles, a clear sans for small captions.
QFont TitleFont(double fPixelSize, bool bBold = true);
QFont CaptionFont(double fPixelSize, bool bBold = true, bool bCondensed = false);

// Text with a soft dark shadow under it, so it reads on any face colour.
void DrawShadowedText(QPainter& painter, const QRectF& rect, int nFlags, const QString& text,
                      QColor colour, QColor shadow, QPointF shadowOffset = QPointF(1, 1));

// Text filled with a vertical gradient and outlined, for titles.
void DrawTitleText(QPainter& painter, const QRectF& rect, const QFont& font, const QString& text,
                   QColor top, QColor bottom, QColor outline, double fOutlineWidth);

// A quaver or a pair of beamed quavers, the jukebox's music motif.
void DrawNote(QPainter& painter, QPointF headCentre, double fSize, QColor colour, bool bPair);

QColor Mix(QColor a, QColor b, double t);
