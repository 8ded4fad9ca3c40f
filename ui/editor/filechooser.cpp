/*
 * Completes a path and confirms overwriting from the path's text alone; whether the file exists is
 * for the caller to find out.
 */
#include "ui/editor/filechooser.h"

#include <QMessageBox>

QString WithDefaultSuffix(const QString& path, const QString& suffix)
{
    // Only the part after the last slash counts, so "/a.b/song" still gets a suffix.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (suffix.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + suffix;
}

bool AskToReplace(QWidget* parent, const QString& title, const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // No is the default button, so a stray Enter replaces nothing.
    return QMessageBox::warning(
               parent, title,
               QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}
