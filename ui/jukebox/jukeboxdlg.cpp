#include "ui/jukebox/jukeboxdlg.h"

#include "app/appstate.h"
#include "app/dialogcolours.h"
#include "app/dialogunits.h"
#include "app/filedrop.h"
#include "app/jukeboxsettings.h"
#include "app/pathtext.h"
#include "app/resourcelookup.h"
#include "app/settingsstore.h"
#include "app/skinbutton.h"
#include "app/windowsystem.h"
#include "library/boundedwork.h"
#include "library/folderscan.h"
#include "library/playlistfile.h"
#include "library/songlist.h"
#include "playback/iplaybackengine.h"
#include "playback/isoundplayer.h"
#include "support/productname.h"
#include "ui/jukebox/dancerpicture.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <filesystem>
#include <optional>

CJukeboxDlg::CJukeboxDlg(CAppState& app, CSettingsStore& settings, CSongList& songs,
                         IPlaybackEngine& engine, ISoundPlayer& sounds, CJukeboxDlgWindows windows,
                         QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_app(app), m_settings(settings), m_songs(songs), m_engine(engine), m_sounds(sounds),
      m_windows(std::move(windows))
{
    m_controller = std::make_unique<CJukeboxController>(songs, engine, sounds,
                                                        static_cast<IJukeboxView&>(*this));
    setWindowIcon(LoadIconResource(128));
    CreateControls();
    ConnectControls();
    OnInitDialog();
}

CJukeboxDlg::~CJukeboxDlg()
{
    ShutDownPlayback();
}

void CJukeboxDlg::CreateControls()
{
    // Template 102 in "Comic Sans MS" 8 pt, created in template order (the tab order).
    const CDialogFont font = kComicSansMs8;
    setFixedSize(DluToPxX(font, 187), DluToPxY(font, 165));
    new CFileDropTarget(this,
                        [this](const std::vector<std::string>& paths) { OnDropFiles(paths); });

    auto makeButton = [this, font](const char* caption, int x, int y, int w, int h) {
        auto* button = new CSkinButton(QString::fromLatin1(caption), this);
        button->setGeometry(DluRect(font, x, y, w, h));
        return button;
    };
    m_btnTurnOn = makeButton("TurnOn", 107, 5, 73, 20);
    m_btnPlayNext = makeButton("PlayNext", 107, 79, 73, 20);
    m_btnWebLink = makeButton("WebLink", 107, 153, 62, 11);

    m_picture = new CDancerPicture(this);
    m_picture->setAccessibleName(QStringLiteral("Dancer"));
    m_picture->setGeometry(DluRect(font, 0, 0, 97, 165));

    m_btnPlayList = makeButton("PlayList", 107, 42, 73, 20);
    m_btnAbout = makeButton("About", 107, 116, 73, 20);
}

void CJukeboxDlg::ConnectControls()
{
    connect(m_btnTurnOn, &QAbstractButton::clicked, this, [this] { m_controller->OnTurnOnOff(); });
    connect(m_btnPlayNext, &QAbstractButton::clicked, this, [this] { m_controller->OnPlayNext(); });
    connect(m_btnPlayList, &QAbstractButton::clicked, this, &CJukeboxDlg::OnPlayList);
    connect(m_btnAbout, &QAbstractButton::clicked, this, &CJukeboxDlg::OnAboutButton);
    connect(m_btnWebLink, &QAbstractButton::clicked, this, &CJukeboxDlg::OnWebLink);
}

void CJukeboxDlg::OnInitDialog()
{
    for (CSkinButton* button :
         {m_btnPlayList, m_btnAbout, m_btnPlayNext, m_btnTurnOn, m_btnWebLink})
        button->AutoLoad();
    LoadDancerBitmaps();
    ReadSettings();
    m_dancer.m_nFrameCountdown = 300;
    m_dancer.m_nFrameInterval = 300;

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_saved.KeepOnScreen(screen->geometry().width(), screen->geometry().height());
    PlaceWindow();

    m_btnTurnOn->setToolTip(QStringLiteral("Start and Stop playing a song"));
    m_btnPlayNext->setToolTip(QStringLiteral("Play next song"));
    m_btnPlayList->setToolTip(QStringLiteral("View your play list"));
    m_btnAbout->setToolTip(QStringLiteral("About this program"));
    m_btnWebLink->setToolTip(QStringLiteral("Click here to visit The Tavoro Web Site"));

    m_dancer.m_nFrame = 1;
    ScanFolderForSongs();
    setWindowTitle(QString::fromLatin1(kJukeboxTitle));
    m_nTimerId = startTimer(CDancerAnimation::kTickMilliseconds);
    ShowDancerFrame();
    if (m_app.m_playList.IsSet())
        LoadStartupPlayList();
    m_controller->UpdateButtonStates();
    ApplyDialogColours(this);
    m_btnTurnOn->setFocus();
}

void CJukeboxDlg::LoadDancerBitmaps()
{
    for (int male = 0; male < 2; ++male)
        for (int k = 0; k < CDancerAnimation::kPicturesPerSet; ++k)
            m_dancerBitmaps[male][k] = LoadScreenPicture(CDancerAnimation::PictureName(male, k));
}

QPixmap CJukeboxDlg::DancerPicture(bool bMale, int k) const
{
    if (k < 0 || k >= CDancerAnimation::kPicturesPerSet)
        return QPixmap();
    return m_dancerBitmaps[bMale ? 1 : 0][k].Base();
}

void CJukeboxDlg::ReadSettings()
{
    m_saved = CJukeboxSettings::Read(m_settings);
    m_app.m_playList = m_saved.playList;
}

void CJukeboxDlg::PlaceWindow()
{
    ApplyStackingHint();
    move(m_saved.nXPos, m_saved.nYPos);
}

void CJukeboxDlg::ApplyStackingHint()
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, m_saved.bAlwaysOnTop);
    // QWidget::setWindowFlags would hide the shown window, and hiding a dialog ends its exec():
    // the widget only records the hint and the native window changes its stacking in place.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);
}

void CJukeboxDlg::ScanFolderForSongs()
{
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    if (error)
        return;
    // The start folder may lie on a mount that does not answer: the scan is waited for no
    // longer than its bound, and a folder not read by then gives no songs.
    const bool bLibrary = m_app.m_bScanMusicLibrary;
    const std::optional<CSongList> found = RunWithin(kFolderScanBound, [folder, bLibrary] {
        CSongList songs;
        if (bLibrary)
            ScanMusicLibrary(folder, songs);
        else
            ::ScanFolderForSongs(folder, songs);
        return songs;
    });
    if (!found)
        return;
    m_songs.ReserveSongs(found->Entries().size());
    for (const CSongEntry& song : found->Entries())
        m_songs.AppendSong(song.Title(), song.Path());
}

void CJukeboxDlg::LoadStartupPlayList()
{
    m_sounds.PlaySound("Click");
    // A remembered file that cannot be read (or does not answer) leaves the songs of the folder
    // scan in place.
    ReplaceSongListFromFileWithin(m_app.m_playList.szFile, m_songs);
}

void CJukeboxDlg::OnTimer()
{
    m_controller->AdvanceIfSongEnded();
    DecreaseCountdown(m_saved.nLastCleanTime);
    DecreaseCountdown(m_saved.nLastPlayTime);
    m_dancer.Step();
    ShowDancerFrame();
}

void CJukeboxDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nTimerId)
        OnTimer();
    else
        QDialog::timerEvent(event);
}

void CJukeboxDlg::OnSysCommand(int nCommand)
{
    if (nCommand == kCmdMaximize) {
        showNormal();
        return;
    }
    switch (nCommand & ~0xF) {
    case kCmdAbout:
        if (m_windows.runAboutBox)
            m_windows.runAboutBox();
        break;
    case kCmdAlwaysOnTop:
        ToggleAlwaysOnTop();
        break;
    case kCmdPowerOff:
        m_controller->ClearPowerFlag();
        break;
    case kCmdLanguage:
        if (m_windows.runLanguagePicker)
            m_windows.runLanguagePicker();
        break;
    case kCmdChangeDancer:
        // The next tick shows the other set.
        m_saved.bMale = !m_saved.bMale;
        break;
    // The default handling of the standard window commands; the others (move, size, the
    // window menu) need the mouse or the keyboard and do nothing here.
    case kCmdMinimize:
        showMinimized();
        break;
    case kCmdRestore:
        showNormal();
        break;
    case kCmdClose:
        close();
        break;
    default:
        break;
    }
}

void CJukeboxDlg::ToggleAlwaysOnTop()
{
    m_saved.bAlwaysOnTop = !m_saved.bAlwaysOnTop;
    ApplyStackingHint();
}

void CJukeboxDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // Window managers do not let a program extend the window menu, so the same items are
    // offered here.
    QMenu menu(this);
    menu.addAction(QStringLiteral("About this program"), this, [this] { OnSysCommand(kCmdAbout); });
    QAction* onTop = menu.addAction(QStringLiteral("Always on top"), this,
                                    [this] { OnSysCommand(kCmdAlwaysOnTop); });
    onTop->setCheckable(true);
    onTop->setChecked(m_saved.bAlwaysOnTop);
    menu.addAction(QStringLiteral("Change Dancer"), this,
                   [this] { OnSysCommand(kCmdChangeDancer); });
    menu.exec(event->globalPos());
}

void CJukeboxDlg::changeEvent(QEvent* event)
{
    // The window has a fixed size: a maximize asked for by the window manager is undone.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        OnSysCommand(kCmdMaximize);
    QDialog::changeEvent(event);
}

void CJukeboxDlg::OnClose()
{
    m_saved.playList = m_app.m_playList;
    // Where the window system cannot say where the window is, the remembered place stays.
    if (WindowSystemReportsPosition()) {
        m_saved.nXPos = pos().x();
        m_saved.nYPos = pos().y();
    }
    m_saved.Write(m_settings);
    ShutDownPlayback();
}

void CJukeboxDlg::closeEvent(QCloseEvent* event)
{
    OnClose();
    QDialog::closeEvent(event);
}

void CJukeboxDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter ends the window like Esc does, without saving: the window has no default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    // The keyboard's media keys, while the window has the focus, do what the desktop's media
    // controls do.
    switch (event->key()) {
    case Qt::Key_MediaPlay:
        m_controller->PressPlay();
        return;
    case Qt::Key_MediaPause:
    case Qt::Key_MediaStop:
        m_controller->PressPause();
        return;
    case Qt::Key_MediaTogglePlayPause:
        m_controller->PressPlayPause();
        return;
    case Qt::Key_MediaNext:
        m_controller->PressPlayNext();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void CJukeboxDlg::done(int result)
{
    // Whichever way the window ends (close box, Esc, Enter), the song and the sound end with it.
    ShutDownPlayback();
    QDialog::done(result);
}

void CJukeboxDlg::ShutDownPlayback()
{
    if (m_bPlaybackShutDown)
        return;
    m_bPlaybackShutDown = true;
    killTimer(m_nTimerId);
    m_engine.StopPlayback();
    m_sounds.StopSound();
}

void CJukeboxDlg::OnPlayList()
{
    m_sounds.PlaySound("Click");
    if (m_windows.runPlayListEditor)
        m_windows.runPlayListEditor();
    m_controller->UpdateButtonStates();
}

void CJukeboxDlg::OnAboutButton()
{
    m_sounds.PlaySound("Click");
    if (m_windows.runAboutBox)
        m_windows.runAboutBox();
}

void CJukeboxDlg::OnWebLink()
{
    if (m_windows.openWebSite)
        m_windows.openWebSite();
}

void CJukeboxDlg::OnDropFiles(const std::vector<std::string>& paths)
{
    // Only a single file counts as a drop on the jukebox.
    if (paths.size() == 1)
        m_controller->PlayDroppedFile(paths.front());
}

CSkinButton* CJukeboxDlg::Button(int nControl) const
{
    switch (nControl) {
    case kTurnOn:
        return m_btnTurnOn;
    case kPlayNext:
        return m_btnPlayNext;
    case kPlayList:
        return m_btnPlayList;
    case kAbout:
        return m_btnAbout;
    case kWebLink:
        return m_btnWebLink;
    default:
        return nullptr;
    }
}

void CJukeboxDlg::SetWindowTitle(const std::string& title)
{
    setWindowTitle(PathToText(title));
    // The title names the song: screen readers hear it as the window's new name, once for every
    // song started (the same song played again included) and once at Turn Off. Qt tells no one
    // of a new window title by itself.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void CJukeboxDlg::SetPowerCaption(const std::string& caption)
{
    m_btnTurnOn->Reskin(QString::fromStdString(caption));
}

void CJukeboxDlg::EnablePowerButton(bool bEnable)
{
    m_btnTurnOn->setEnabled(bEnable);
}

void CJukeboxDlg::EnablePlayNext(bool bEnable)
{
    m_btnPlayNext->setEnabled(bEnable);
}

void CJukeboxDlg::SetPicture(const CScreenPicture& picture)
{
    // Set on every tick; painted at once when it differs from the picture shown.
    m_picture->ShowPicture(picture);
}

QPixmap CJukeboxDlg::ShownPicture() const
{
    return m_picture->Picture().Base();
}

void CJukeboxDlg::ShowOffPicture()
{
    SetPicture(m_dancerBitmaps[m_saved.bMale ? 1 : 0][0]);
}

void CJukeboxDlg::ShowDancerFrame()
{
    SetPicture(
        m_dancerBitmaps[m_saved.bMale ? 1 : 0][m_dancer.PictureToShow(m_controller->IsOn())]);
}

void CJukeboxDlg::Pause(int milliseconds)
{
    if (m_windows.pause)
        m_windows.pause(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void CJukeboxDlg::ShowPlaybackError()
{
    if (m_windows.runPlaybackError)
        m_windows.runPlaybackError();
    // Whichever button ended it, the jukebox cannot play: it closes as its close box closes it,
    // so the settings are kept.
    close();
}
