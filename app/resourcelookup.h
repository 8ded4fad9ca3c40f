#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QString>

class CScreenPicture;

// Pictures, sounds and the icon compiled into the executable. Names are looked up in upper
// case, so "TurnOnU" finds TURNONU. A missing resource gives a null pixmap or empty bytes.
QString BitmapResourcePath(const QString& name);
QPixmap LoadBitmapResource(const QString& name);
QPixmap LoadBitmapResource(int id);
// The bitmap with its drawing at twice the scale ("TURNONU@2x.png"), for screens of any scale.
CScreenPicture LoadScreenPicture(const QString& name);
CScreenPicture LoadScreenPicture(int id);
// The icon file's images and, beside it, its images for screens at twice the scale.
QIcon LoadIconResource(int id);
// A picture with a transparent ground, stored as "NAME.png" with its drawing at twice the scale
// as "NAME@2x.png" (the message boxes' icons: "message-warning").
CScreenPicture LoadIconPicture(const QString& name);
