#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a file dialog asks the person for: its title, its one filter, where it opens and the name
// it proposes.
struct CFileRequest
{
    enum EMode
    {
        // One file that exists.
        kOpenFile,
        // One or more files that exist.
        kOpenFiles,
        // One file to write; the dialog asks before it names a file that exists.
        kSaveFile,
    };

    EMode eMode = kOpenFile;
    QString title;
    // The filter's name as shown ("Play List Files (*.tvl)"); it shows folders and the files
    // whose names end in "." and the suffix, in any letter case.
    QString filterName;
    // Without the dot ("tvl"). Also added to a name typed without any suffix.
    QString suffix;
    // The folder the dialog opens in, and the name it proposes there (none when empty).
    QString folder;
    QString name;

    // The filter's pattern ("*.tvl").
    QString Pattern() const { return QStringLiteral("*.") + suffix; }
};

// Shows a file dialog to the person. The window's thread goes on running its event loop while
// the person chooses (the windows answer, repaint and play on), and never waits on a folder or
// another program longer than the bound its implementation states.
class IFileChooser
{
public:
    virtual ~IFileChooser() = default;
    // Modal over parent. The absolute paths of the files chosen (one for kOpenFile and
    // kSaveFile), in the order the dialog gives them; none when the person cancelled.
    virtual QStringList ChooseFiles(QWidget* parent, const CFileRequest& request) = 0;
};

// The rules every chooser keeps.
// A path whose name has no suffix (no dot) with ".suffix" added, else the path as it is.
QString WithDefaultSuffix(const QString& path, const QString& suffix);
// Asks, titled title, whether the file that path names is to be replaced (No when not asked).
bool AskToReplace(QWidget* parent, const QString& title, const QString& path);
