#include "ui/editor/playlistfiledialogs.h"

#include <QFileDialog>

namespace {
const char* const kPlayListFilter = "Play List Files (*.tvl)";
const char* const kSongFilter = "Song Files (*.mp3)";

QStringList RunModally(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString FirstChosen(std::unique_ptr<QFileDialog> dialog)
{
    const QStringList chosen = RunModally(*dialog);
    return chosen.isEmpty() ? QString() : chosen.front();
}
} // namespace

std::unique_ptr<QFileDialog> CreateLoadPlayListDialog(QWidget* parent, const QString& startDir)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Load Play List"), startDir,
                                                QString::fromLatin1(kPlayListFilter));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(QStringLiteral("tvl"));
    // Always the default name, whatever play list is remembered.
    dialog->selectFile(QString::fromLatin1(kDefaultPlayListName));
    return dialog;
}

std::unique_ptr<QFileDialog> CreateSavePlayListDialog(QWidget* parent, const QString& proposedName,
                                                      const QString& startDir)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Save Play List"), startDir,
                                                QString::fromLatin1(kPlayListFilter));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("tvl"));
    // Replacing an existing file is confirmed first (QFileDialog asks unless told not to).
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->selectFile(proposedName);
    return dialog;
}

std::unique_ptr<QFileDialog> CreateAddSongsDialog(QWidget* parent)
{
    // No folder of its own: it opens in the working folder, which the editor has just set.
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Load Songs"), QString(),
                                                QString::fromLatin1(kSongFilter));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setDefaultSuffix(QStringLiteral("mp3"));
    return dialog;
}

CPlayListFileChoosers ModalFileChoosers()
{
    CPlayListFileChoosers choosers;
    choosers.chooseLoadFile = [](QWidget* parent, const QString& startDir) {
        return FirstChosen(CreateLoadPlayListDialog(parent, startDir));
    };
    choosers.chooseSaveFile = [](QWidget* parent, const QString& proposedName,
                                 const QString& startDir) {
        return FirstChosen(CreateSavePlayListDialog(parent, proposedName, startDir));
    };
    choosers.chooseSongFiles = [](QWidget* parent) {
        auto dialog = CreateAddSongsDialog(parent);
        return RunModally(*dialog);
    };
    return choosers;
}
