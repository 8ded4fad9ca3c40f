#include "app/resourcelookup.h"

#include "app/screenpicture.h"

#include <QDir>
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

CScreenPicture LoadScreenPicture(const QString& name)
{
    const QString doubled = QStringLiteral(":/res/") + name.toUpper() + QStringLiteral("@2x.png");
    return CScreenPicture(LoadBitmapResource(name), QFile::exists(doubled) ? doubled : QString());
}

CScreenPicture LoadScreenPicture(int id)
{
    return LoadScreenPicture(QString::number(id));
}

QIcon LoadIconResource(int id)
{
    const QString path = QStringLiteral(":/res/%1.ico").arg(id);
    if (!QFile::exists(path))
        return QIcon();
    QIcon icon(path);
    // "128-64.png", "128-96.png": the larger images a screen at twice the scale asks for.
    const QString prefix = QString::number(id) + QLatin1Char('-');
    for (const QString& name :
         QDir(QStringLiteral(":/res")).entryList({prefix + QStringLiteral("*.png")}))
        icon.addFile(QStringLiteral(":/res/") + name);
    return icon;
}

CScreenPicture LoadIconPicture(const QString& name)
{
    const QString path = QStringLiteral(":/res/") + name;
    const QString own = path + QStringLiteral(".png");
    const QString doubled = path + QStringLiteral("@2x.png");
    return CScreenPicture(QFile::exists(own) ? QPixmap(own, "PNG") : QPixmap(),
                          QFile::exists(doubled) ? QPixmap(doubled, "PNG") : QPixmap());
}
