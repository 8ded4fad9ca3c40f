#include "shell/jukeboxapp.h"

#include "app/dialogcolours.h"
#include "app/fixedsizehints.h"
#include "app/jukeboxstyle.h"
#include "app/keyowner.h"
#include "app/languagedetect.h"
#include "app/settingsstore.h"
#include "app/songvolume.h"
#include "library/songlist.h"
#include "playback/engine.h"
#include "playback/playersupervisor.h"
#include "playback/runtimegate.h"
#include "playback/soundplayer.h"
#include "shell/jukeboxremote.h"
#include "shell/portalfilechooser.h"
#include "support/productname.h"
#include "ui/dialogs/aboutdlg.h"
#include "ui/dialogs/languagedlg.h"
#include "ui/dialogs/playererrordlg.h"
#include "ui/dialogs/splashdlg.h"
#include "ui/dialogs/weblink.h"
#include "ui/editor/filechooserdlg.h"
#include "ui/editor/playlistdlg.h"
#include "ui/jukebox/jukeboxdlg.h"

#include <QDialog>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>

CJukeboxApp::CJukeboxApp()
    : CJukeboxApp([](CPlayerSupervisor& player) {
          return std::unique_ptr<ISoundPlayer>(std::make_unique<CSoundPlayer>(player));
      })
{
}

CJukeboxApp::CJukeboxApp(SoundPlayerFactory makeSoundPlayer)
    : m_fnMakeSoundPlayer(std::move(makeSoundPlayer)), m_remote(std::make_unique<CJukeboxRemote>())
{
#ifdef SIGXFSZ
    // A write past the file-size limit (RLIMIT_FSIZE) then fails like any other failed write:
    // a save keeps the old file and says so, instead of the signal ending the jukebox.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

CJukeboxApp::~CJukeboxApp() = default;

void CJukeboxApp::SetSongToPlay(const std::string& path)
{
    m_remote->PostOpenFile(path);
}

CSessionBusInterfaces::EClaim CJukeboxApp::TakeSessionBusNames()
{
    m_busInterfaces = std::make_unique<CSessionBusInterfaces>(*m_remote);
    const CSessionBusInterfaces::EClaim claim = m_busInterfaces->Claim();
    if (claim == CSessionBusInterfaces::kHeldByAnother)
        m_busInterfaces.reset();
    return claim;
}

namespace {
// The jukebox window is the application's main window: it runs until it ends, as exec() would
// run it, but without the modal state exec() gives a dialog, which the window manager would be
// told (_NET_WM_STATE_MODAL) although the window has no owner to block.
void RunMainWindow(QDialog& window)
{
    QEventLoop loop;
    QObject::connect(&window, &QDialog::finished, &loop, &QEventLoop::quit);
    window.show();
    loop.exec(QEventLoop::DialogExec);
}

// Reads the font database every window draws with once the window it watches has painted for
// the first time. The splash draws no text: read before it, the fonts would only hold it back,
// while the windows that follow it need them; read while it shows, they are ready for them.
class CFontsAfterFirstPaint final : public QObject
{
public:
    explicit CFontsAfterFirstPaint(QWidget& window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the picture is painted and sent to the screen first.
            QTimer::singleShot(0, [] { QFontDatabase::families(); });
        }
        return false;
    }
};
} // namespace

bool CJukeboxApp::InitInstance()
{
    // A key pressed in one window never reaches another (a dialog that ends at Esc must not end
    // the window below it too).
    CKeyOwnership keyOwnership;
    // Fixed-size windows ask the window manager for no resize steps, which at a fractional
    // screen scale would cut a row or a column of pixels off them.
    CFixedSizeHints fixedSizes;
    // The look of every window and message box from here on, the first message box included:
    // the desktop's style with the jukebox's own message-box icons.
    UseJukeboxStyle();
    std::error_code error;
    m_szStartDir = std::filesystem::current_path(error).string();

    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->depth() == 8) {
        // A jukebox that will not run gives its names up before it says so: a second start
        // meanwhile is not handed to it.
        m_busInterfaces.reset();
        const QString message = QStringLiteral("Your desktop is now set to 256 color mode. This "
                                               "program requires a higher color depth.");
        // Qt cannot paint on an 8-bit X11 screen, so the box may show up blank: say it on
        // standard error too.
        std::fprintf(stderr, "%s\n", qPrintable(message));
        QMessageBox::critical(nullptr, QString::fromLatin1(kJukeboxTitle), message);
        return false;
    }

    if (CheckPlaybackVersion()) {
        m_busInterfaces.reset();
        CPlayerErrorDlg errorDlg;
        errorDlg.exec();
        return false;
    }

    m_settings = std::make_unique<CSettingsStore>(QStringLiteral("Quorvel"));
    SetDialogBkColor(QColor(0, 80, 143), QColor(255, 255, 255));
    ReadGameLanguage();

    m_sounds = m_fnMakeSoundPlayer(*m_player);
    m_sounds->PlaySound("Tavoro");
    {
        CSplashDlg splash(m_nLanguage);
        const CFontsAfterFirstPaint fonts(splash);
        splash.exec();
    }
    // The start sound runs longer than the splash: cut it off when the splash closes.
    m_sounds->StopSound();

    RunJukebox();
    m_sounds->StopSound();
    return false;
}

bool CJukeboxApp::CheckPlaybackVersion()
{
    // The player started by main, else one started now, answers for the runtime, then plays.
    if (!m_player)
        m_player = std::make_unique<CPlayerSupervisor>(std::move(m_launchedPlayer));
    return IsPlaybackRuntimeMissing(*m_player);
}

void CJukeboxApp::ReadGameLanguage()
{
    ::ReadGameLanguage(*m_settings, *this);
}

bool CJukeboxApp::SetLanguage(int nLanguage)
{
    return ::SetLanguage(*m_settings, *this, nLanguage);
}

void CJukeboxApp::RunJukebox()
{
    CPlaybackEngine engine(*m_player);
    // The editor's files are chosen in the desktop's own file chooser where one is offered, else
    // in the jukebox's own dialog; what the portal was found to offer is kept for the run.
    CDialogFileChooser ownFileDialog;
    CPortalFileChooser fileChooser(SessionBusIfAny(), ownFileDialog);
    CJukeboxDlg* jukebox = nullptr;
    CJukeboxDlgWindows windows;
    windows.runPlayListEditor = [&] {
        CPlayListDlg editor(g_songList, *this, *m_sounds, jukebox->Controller(), jukebox,
                            &fileChooser);
        editor.exec();
    };
    windows.runAboutBox = [&] {
        CAboutDlg about(*m_sounds, DesktopUrlOpener(), jukebox);
        about.exec();
    };
    windows.runLanguagePicker = [&] {
        CLanguageDlg picker([this](int nCode) { SetLanguage(nCode); }, jukebox);
        picker.exec();
    };
    windows.openWebSite = [] { OpenTavoroWebSite(); };
    windows.runPlaybackError = [&] {
        CPlayerErrorDlg errorDlg({}, jukebox);
        errorDlg.exec();
    };

    CJukeboxDlg dlg(*this, *m_settings, g_songList, engine, *m_sounds, std::move(windows));
    jukebox = &dlg;
    CJukeboxRemote& remote = *m_remote;
    // The songs' volume is the program's own setting: the controller owns it, from before the
    // first song; it is written whenever a client changes it, so a crash keeps it too.
    CJukeboxController& controller = dlg.Controller();
    controller.SetVolume(ReadSongVolume(*m_settings));
    QObject::connect(&controller, &CJukeboxController::VolumeChanged, &controller,
                     [this](double dVolume) { WriteSongVolume(*m_settings, dVolume); });
    // What other programs asked of the window before it existed (a song handed over, commands)
    // runs once it shows, in the order it came.
    remote.AttachWindow(dlg);
    RunMainWindow(dlg);
    // Other programs reach the jukebox only while its window runs: a start from now on is a
    // jukebox of its own.
    m_busInterfaces.reset();
    remote.DetachWindow();
}
