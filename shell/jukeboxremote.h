#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

class CJukeboxDlg;
class CTrackedEngine;

// The song the jukebox window names in its title.
struct CShownSong
{
    // False while the title names no song (the jukebox has played none since it was off).
    bool bShown = false;
    // The title as the window shows it, without the program's name.
    QString title;
    // The file last handed to the engine; empty when the entry had none.
    std::string path;
    // Counts the songs started: a song played again gets a new number.
    std::uint64_t nStart = 0;
};

// What other programs may see and do of the jukebox window: the small surface behind the
// session-bus interfaces. Every action goes through the window's own handlers, the way a
// click or a system command would.
class CJukeboxRemote final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CJukeboxRemote)

public:
    CJukeboxRemote(CJukeboxDlg& jukebox, const CTrackedEngine& engine);

    bool IsOn() const;
    bool CanTurnOnOff() const;
    bool CanPlayNext() const;
    CShownSong ShownSong() const;

    // Clicks the power button or the Play Next button; a disabled button does nothing.
    void PressPower();
    void PressPlayNext();
    // Delivers a system command on the next turn of the event loop, the way a posted message
    // arrives, so that a modal window it opens does not hold up the caller.
    void PostSysCommand(int nCommand);
    // Closes the window as its close box does (the settings are saved), on the next turn, after
    // closing every window open over it as Cancel would.
    void PostClose();
    void Raise();

signals:
    // The title, the power state or a button's state may have changed.
    void Changed();

private:
    void CloseFromUnderAll();

    CJukeboxDlg& m_jukebox;
    const CTrackedEngine& m_engine;
};
