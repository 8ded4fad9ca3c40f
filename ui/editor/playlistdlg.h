#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

struct CAppState;
class CDragListBox;
class CJukeboxController;
class CSkinButton;
class CSongList;
class IFileChooser;
class ISoundPlayer;

// The play-list editor. Its rows are the working copy of the play order only: Delete, Add,
// drops and Load change the song list at once, while a new order reaches the song list when it
// is committed, by OK or by playing a row while the jukebox is on (a double-click, the list's
// play key or a screen reader's "Play" action on the row). Each row carries the id of its entry,
// so songs that share a file name keep their own places; the row of the entry that plays is
// described to screen readers as playing.
class CPlayListDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPlayListDlg)

public:
    enum EControl
    {
        kOK = 1,
        kCancel = 2,
        kUp = 1000,
        kDown = 1001,
        kDelete = 1002,
        kList = 1018,
        kLoad = 1019,
        kSave = 1020,
        kAdd = 1021,
    };

    // Load, Save and Add ask the person through chooser; without one, through the jukebox's own
    // file dialog.
    CPlayListDlg(CSongList& songs, CAppState& app, ISoundPlayer& sounds,
                 CJukeboxController& controller, QWidget* parent = nullptr,
                 IFileChooser* chooser = nullptr);
    ~CPlayListDlg() override;

    // Files dropped on the editor (local paths in the file system's bytes; an empty path stands
    // for a dropped item that is not a local file).
    void OnDropFiles(const std::vector<std::string>& paths);

    CSkinButton* Button(int nControl) const;
    CDragListBox* List() const { return m_list; }
    // The entry ids of the rows, top to bottom.
    std::vector<std::uint64_t> RowIds() const;

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    void OnInitDialog();
    void OnSongDoubleClick();
    // Plays the row as a double-click on it does: while the jukebox is on, the row is selected,
    // the row order committed and the song at the row's place played; while off nothing.
    void OnPlayRow(int nRow);
    // Describes the row of the entry that plays (the controller's) as playing, and no other.
    void ShowWhichRowPlays();
    void OnMoveUp();
    void OnMoveDown();
    void OnDeleteSong();
    void OnLoadPlayList();
    void OnSavePlayList();
    void OnAddSongs();
    void CommitRowOrder();
    void AddRow(const std::string& title, std::uint64_t id);
    void FillRowsInPlayOrder();

    CSongList& m_songs;
    CAppState& m_app;
    ISoundPlayer& m_sounds;
    CJukeboxController& m_controller;
    IFileChooser& m_chooser;

    CSkinButton* m_btnAdd = nullptr;
    CSkinButton* m_btnOK = nullptr;
    CSkinButton* m_btnCancel = nullptr;
    CSkinButton* m_btnSave = nullptr;
    CSkinButton* m_btnDown = nullptr;
    CSkinButton* m_btnLoad = nullptr;
    CSkinButton* m_btnDelete = nullptr;
    CSkinButton* m_btnUp = nullptr;
    CDragListBox* m_list = nullptr;
    // The entry whose row is described as playing; 0 for none.
    std::uint64_t m_nPlayingId = 0;
};
