#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

class CScreenPicture;

// Pictures, sounds and the icon compiled into the executable. Names are looked up in upper
// case, so "TurnOnU" finds TURNONU. A missing resource gives a null pixmap or empty bytes.
QString BitmapResourcePath(const QString& name);
// A picture file of the program's own in the named format ("bmp", "png", "ico"); null when it
// is missing or is not of that format.
QImage ReadResourceImage(const QString& path, const char* format);
QPixmap ReadResourcePixmap(const QString& path, const char* format,
                           Qt::ImageConversionFlags flags = Qt::AutoColor);
// The bitmaps keep the pixel format of their files.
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
// Whether that picture is there, without reading it.
bool IconPictureExists(const QString& name);
