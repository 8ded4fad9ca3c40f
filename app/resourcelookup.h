#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QString>

// Pictures, sounds and the icon compiled into the executable. Names are looked up in upper
// case, so "TurnOnU" finds TURNONU. A missing resource gives a null pixmap or empty bytes.
QString BitmapResourcePath(const QString& name);
QPixmap LoadBitmapResource(const QString& name);
QPixmap LoadBitmapResource(int id);
QIcon LoadIconResource(int id);
