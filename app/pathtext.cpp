#include "app/pathtext.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

QString PathToText(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string TextToPath(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

bool CarriesUrls(const QMimeData* data)
{
    return data && data->hasUrls();
}

std::vector<std::string> DroppedPaths(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls())
        paths.push_back(url.isLocalFile() ? TextToPath(url.toLocalFile()) : std::string());
    return paths;
}
