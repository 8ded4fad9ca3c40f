#include "app/resourcelookup.h"

#include "app/screenpicture.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

QString BitmapResourcePath(const QString& name)
{
    return QStringLiteral(":/res/") + name.toUpper() + QStringLiteral(".bmp");
}

QImage ReadResourceImage(const QString& path, const char* format)
{
    // The format is named and never guessed: Qt then reads BMP and PNG itself, and loads only
    // the image plug-in that carries the named format (ICO). A guess, or a named format Qt
    // reads itself, would first ask every installed image plug-in, loading each of them and
    // the libraries they need (JPEG, GIF...) for pictures this program never shows.
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap ReadResourcePixmap(const QString& path, const char* format, Qt::ImageConversionFlags flags)
{
    // Not QPixmap's own loading, which would also keep every picture in Qt's pixmap cache
    // after its window has let it go (the splash).
    return QPixmap::fromImage(ReadResourceImage(path, format), flags);
}

QPixmap LoadBitmapResource(const QString& name)
{
    const QString path = BitmapResourcePath(name);
    if (!QFile::exists(path))
        return QPixmap();
    // The pixels stay as the file holds them (most of the bitmaps have 256 colours, a byte a
    // pixel, where the screen's format takes four): they are only ever drawn, most of them when
    // their window or button changes, the dancer's once each into its composed panels.
    return ReadResourcePixmap(path, "bmp", Qt::NoFormatConversion);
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
    QIcon icon;
    QImageReader reader(path, "ico");
    reader.setAutoDetectImageFormat(false);
    do {
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    // "128-64.png", "128-96.png": the larger images a screen at twice the scale asks for.
    const QString prefix = QString::number(id) + QLatin1Char('-');
    for (const QString& name :
         QDir(QStringLiteral(":/res")).entryList({prefix + QStringLiteral("*.png")}))
        icon.addPixmap(ReadResourcePixmap(QStringLiteral(":/res/") + name, "png"));
    return icon;
}

bool IconPictureExists(const QString& name)
{
    return QFile::exists(QStringLiteral(":/res/") + name + QStringLiteral(".png"));
}

CScreenPicture LoadIconPicture(const QString& name)
{
    const QString path = QStringLiteral(":/res/") + name;
    const QString own = path + QStringLiteral(".png");
    const QString doubled = path + QStringLiteral("@2x.png");
    return CScreenPicture(QFile::exists(own) ? ReadResourcePixmap(own, "png") : QPixmap(),
                          QFile::exists(doubled) ? ReadResourcePixmap(doubled, "png") : QPixmap());
}
