#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

// The name the Save dialog proposes while no play-list file is remembered.
inline const char* const kDefaultPlayListName = "Play List.tvl";

// The file dialogs of the play-list editor, configured but not yet shown, so that their titles,
// filters and proposals can be checked without a modal loop.
std::unique_ptr<QFileDialog> CreateLoadPlayListDialog(QWidget* parent, const QString& startDir);
std::unique_ptr<QFileDialog> CreateSavePlayListDialog(QWidget* parent, const QString& proposedName,
                                                      const QString& startDir);
std::unique_ptr<QFileDialog> CreateAddSongsDialog(QWidget* parent);

// The file-choosing steps of the editor. Each returns what the user chose, or nothing (an empty
// text or list) when the dialog was cancelled. Tests replace them to answer without a dialog.
struct CPlayListFileChoosers
{
    std::function<QString(QWidget* parent, const QString& startDir)> chooseLoadFile;
    std::function<QString(QWidget* parent, const QString& proposedName, const QString& startDir)>
        chooseSaveFile;
    std::function<QStringList(QWidget* parent)> chooseSongFiles;
};

// The choosers that show the dialogs above modally.
CPlayListFileChoosers ModalFileChoosers();
