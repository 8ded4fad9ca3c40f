#pragma once

#include "app/jukeboxsettings.h"
#include "app/screenpicture.h"
#include "controller/controller.h"
#include "ui/jukebox/dancer.h"

#include <QDialog>
#include <QPixmap>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct CAppState;
class CDancerPicture;
class CSettingsStore;
class CSkinButton;
class CSongList;
class IPlaybackEngine;
class ISoundPlayer;
class QUrl;

// The windows the jukebox window opens, supplied by the application so that this window does
// not depend on the editor and the secondary dialogs.
struct CJukeboxDlgWindows
{
    std::function<void()> runPlayListEditor;
    std::function<void()> runAboutBox;
    std::function<void()> runLanguagePicker;
    std::function<void()> openWebSite;
    // The playback error dialog, when no song can play.
    std::function<void()> runPlaybackError;
    // How the window pauses around playback changes, blocking its thread: QThread::msleep
    // unless set (tests record the pauses in the order of everything else).
    std::function<void(int milliseconds)> pause;
};

// The jukebox window: five skinned buttons, the dancer, the 100 ms timer, the window's own
// menu commands, placement and settings.
class CJukeboxDlg final : public QDialog, private IJukeboxView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CJukeboxDlg)

public:
    // Command numbers of the window menu.
    enum ESysCommand
    {
        kCmdAbout = 16,
        kCmdAlwaysOnTop = 32,
        kCmdPowerOff = 48,
        kCmdLanguage = 64,
        kCmdChangeDancer = 80,
        // Standard window commands that another program may send.
        kCmdMinimize = 0xF020,
        kCmdMaximize = 0xF030,
        kCmdClose = 0xF060,
        kCmdRestore = 0xF120,
    };
    enum EControl
    {
        kTurnOn = 1000,
        kPlayNext = 1001,
        kPlayList = 1002,
        kPicture = 1003,
        kAbout = 1004,
        kWebLink = 1007,
    };

    CJukeboxDlg(CAppState& app, CSettingsStore& settings, CSongList& songs, IPlaybackEngine& engine,
                ISoundPlayer& sounds, CJukeboxDlgWindows windows, QWidget* parent = nullptr);
    ~CJukeboxDlg() override;

    CJukeboxController& Controller() { return *m_controller; }

    void OnSysCommand(int nCommand);
    // The 100 ms tick: auto-advance, countdowns, dancer.
    void OnTimer();
    // Files dropped on the window (as local paths in the file system's bytes).
    void OnDropFiles(const std::vector<std::string>& paths);

    CSkinButton* Button(int nControl) const;
    bool IsAlwaysOnTop() const { return m_saved.bAlwaysOnTop; }
    bool IsMale() const { return m_saved.bMale; }
    int LastCleanTime() const { return m_saved.nLastCleanTime; }
    int LastPlayTime() const { return m_saved.nLastPlayTime; }
    // The picture shown by the dancer control now, or a null pixmap when it is blank.
    QPixmap ShownPicture() const;
    QPixmap DancerPicture(bool bMale, int k) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void OnInitDialog();
    void CreateControls();
    void ConnectControls();
    void LoadDancerBitmaps();
    void ReadSettings();
    void PlaceWindow();
    void ApplyStackingHint();
    void ScanFolderForSongs();
    void LoadStartupPlayList();
    void OnClose();
    void OnPlayList();
    void OnAboutButton();
    void OnWebLink();
    void ToggleAlwaysOnTop();
    void ShutDownPlayback();
    void SetPicture(const CScreenPicture& picture);

    // IJukeboxView
    void SetWindowTitle(const std::string& title) override;
    void SetPowerCaption(const std::string& caption) override;
    void EnablePowerButton(bool bEnable) override;
    void EnablePlayNext(bool bEnable) override;
    void ShowOffPicture() override;
    void ShowDancerFrame() override;
    void Pause(int milliseconds) override;
    void ShowPlaybackError() override;

    CAppState& m_app;
    CSettingsStore& m_settings;
    CSongList& m_songs;
    IPlaybackEngine& m_engine;
    ISoundPlayer& m_sounds;
    CJukeboxDlgWindows m_windows;
    std::unique_ptr<CJukeboxController> m_controller;

    CSkinButton* m_btnTurnOn = nullptr;
    CSkinButton* m_btnPlayNext = nullptr;
    CSkinButton* m_btnWebLink = nullptr;
    CSkinButton* m_btnPlayList = nullptr;
    CSkinButton* m_btnAbout = nullptr;
    CDancerPicture* m_picture = nullptr;

    CScreenPicture m_dancerBitmaps[2][CDancerAnimation::kPicturesPerSet];
    CDancerAnimation m_dancer;
    CJukeboxSettings m_saved;
    int m_nTimerId = 0;
    bool m_bPlaybackShutDown = false;
};
