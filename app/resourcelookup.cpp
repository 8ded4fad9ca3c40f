#include "app/resourcelookup.h"

#include <QFile>

QString BitmapResourcePath(const QString& name)
{
    return QStringLiteral(":/res/") + name.toUpper() + QStringLiteral(".bmp");
}

QPixmap LoadBitmapResource(const QString& name)
{
    const QString path = BitmapResourcePath(name);
    if (!QFile::exists(path))
        return QPixmap();
    return QPixmap(path, "BMP");
}

QPixmap LoadBitmapResource(int id)
{
    return LoadBitmapResource(QString::number(id));
}

QIcon LoadIconResource(int id)
{
    const QString path = QStringLiteral(":/res/%1.ico").arg(id);
    if (!QFile::exists(path))
        return QIcon();
    return QIcon(path);
}
