#pragma once

#include "ui/editor/filechooser.h"
#include "ui/editor/folderlisting.h"

#include <QDialog>
#include <QIcon>

#include <chrono>
#include <deque>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QToolButton;
class CFolderModel;

// The jukebox's own file dialog: a folder's folders and the files its one filter shows, a name
// field, and Open or Save. Unlike Qt's own dialog, which reads every file of a folder into a
// model on the window's thread, it reads folders on threads of their own (CFolderReader) and
// keeps only what it shows, as text made when a row is drawn; and it looks at the names typed on
// a thread of its own too. A folder of 100,000 songs or one that does not answer never holds
// the window, and what the dialog kept goes with it when it closes.
class CFileChooserDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CFileChooserDlg)

public:
    // How long the dialog waits for a look at the names typed before it says that their folder
    // does not answer and takes new input instead (the window's thread never waits for it).
    static constexpr std::chrono::milliseconds kLookBound{2000};
    // How many of several chosen names the name field shows; the choice keeps them all.
    static constexpr int kNamesShown = 100;

    explicit CFileChooserDlg(const CFileRequest& request, QWidget* parent = nullptr);
    ~CFileChooserDlg() override;

    // Once accepted: the absolute paths chosen, in the order of the list or as typed.
    QStringList ChosenFiles() const { return m_chosen; }

    // The folder shown, absolute.
    QString Folder() const { return m_folder; }
    // True once the folder shown has been read to its end.
    bool IsFolderRead() const { return m_bFolderRead; }

    QLineEdit* NameField() const { return m_name; }
    QListView* List() const { return m_view; }
    QComboBox* FilterBox() const { return m_filters; }
    QPushButton* AcceptButton() const { return m_btnAccept; }
    QLabel* Status() const { return m_status; }

    // Open or Save, Enter in the name field, a file activated in the list: the names typed (or
    // chosen in the list) are looked at first, then chosen, opened as a folder, or refused.
    void accept() override;

private:
    // The answer of a look at the paths a name may stand for.
    enum EKind
    {
        kMissing,
        kFolder,
        kFile,
    };
    struct CTyped
    {
        QString text;
        QStringList names;
        // For each name, its absolute path, and that path with the suffix where the name has
        // none (else empty); made when the look starts, in the folder shown then.
        QStringList paths;
    };

    void CreateControls();
    void ConnectControls();
    void OpenFolder(const QString& folder);
    void OnSnapshot(const CFolderSnapshot& snapshot);
    void OnActivated(const QModelIndex& index);
    void OnSelectionChanged();
    void OnLookIn(int nIndex);
    void LookAtNextTyped();
    void OnLooked(unsigned nGeneration, const std::vector<EKind>& kinds);
    void OnLookOverdue(unsigned nGeneration);
    void Act(const CTyped& typed, const std::vector<EKind>& kinds);
    QString AbsolutePath(const QString& name) const;
    QString WithSuffix(const QString& path) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const CFileRequest m_request;
    QString m_folder;
    bool m_bFolderRead = false;
    CFolderReader m_reader;
    CFolderModel* m_model = nullptr;
    QIcon m_folderIcon;
    // What the list's selection put in the name field, and the names it stands for.
    QString m_selectionText;
    QStringList m_selectedNames;
    // The names accepted and not yet looked at, oldest first; one look at a time, so a name
    // typed after a folder's name is taken in that folder.
    std::deque<CTyped> m_typed;
    bool m_bLooking = false;
    unsigned m_nLookGeneration = 0;
    QStringList m_chosen;

    QComboBox* m_lookIn = nullptr;
    QToolButton* m_btnUp = nullptr;
    QListView* m_view = nullptr;
    QLabel* m_status = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_filters = nullptr;
    QPushButton* m_btnAccept = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

// Chooses files through CFileChooserDlg.
class CDialogFileChooser final : public IFileChooser
{
public:
    QStringList ChooseFiles(QWidget* parent, const CFileRequest& request) override;
};
