#pragma once

#include "app/appstate.h"
#include "playback/playerprocess.h"
#include "shell/sessionbus.h"

#include <functional>
#include <memory>
#include <string>

class CJukeboxRemote;
class CPlayerSupervisor;
class CSettingsStore;
class ISoundPlayer;

// The application object: runs the start-up sequence and the jukebox window, and holds the
// values the windows share (the remembered play list, the start folder, the language).
class CJukeboxApp final : public CAppState
{
public:
    // Makes the interface-sound player, which plays through the jukebox's player program, once
    // the playback runtime is known to work.
    using SoundPlayerFactory = std::function<std::unique_ptr<ISoundPlayer>(CPlayerSupervisor&)>;

    // Also prepares the process: writes past a file-size limit fail instead of ending it.
    CJukeboxApp();
    explicit CJukeboxApp(SoundPlayerFactory makeSoundPlayer);
    ~CJukeboxApp();
    CJukeboxApp(const CJukeboxApp&) = delete;
    CJukeboxApp& operator=(const CJukeboxApp&) = delete;

    // The whole start-up sequence, then the jukebox window until it ends. Always returns false:
    // the program ends when it returns.
    bool InitInstance();
    // True when the playback runtime is missing or too old.
    bool CheckPlaybackVersion();
    void ReadGameLanguage();
    bool SetLanguage(int nLanguage);
    // A song (path in the file system's bytes) to play once the jukebox window shows, as a drop
    // of that one file on it would ("Open with").
    void SetSongToPlay(const std::string& path);
    // The player program main started before the application object, so that it loads beside
    // it; without one the start-up check starts it.
    void AdoptPlayer(CPlayerLaunch launched) { m_launchedPlayer = std::move(launched); }
    // Takes the jukebox's names on the session bus, as the program starts: from then on other
    // programs find this jukebox, and what they ask of its window waits for the window. When
    // another program holds them, that one is the jukebox and this one exports nothing.
    CSessionBusInterfaces::EClaim TakeSessionBusNames();

private:
    void RunJukebox();

    // Exists only from the step that sets the settings root on; nothing is read or written
    // before it, nor at all on a refused start.
    std::unique_ptr<CSettingsStore> m_settings;
    SoundPlayerFactory m_fnMakeSoundPlayer;
    CPlayerLaunch m_launchedPlayer;
    // The jukebox's one player program: it examines the runtime, plays the sounds and the songs.
    std::unique_ptr<CPlayerSupervisor> m_player;
    std::unique_ptr<ISoundPlayer> m_sounds;
    // What other programs see of the jukebox, from the start; the window is attached to it
    // while it runs.
    std::unique_ptr<CJukeboxRemote> m_remote;
    // Held from TakeSessionBusNames until the window ends.
    std::unique_ptr<CSessionBusInterfaces> m_busInterfaces;
};
