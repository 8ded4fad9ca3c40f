#pragma once

#include "protocol/playerprotocol.h"
#include "support/filedescriptor.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

// The player program: TAVORO_PLAYER when set (the tests use it), else tavoro-player beside the
// running program, where it is built and installed.
std::string PlayerProgramPath();

// A player program just started, and the jukebox's end of the socket pair to it: what
// LaunchPlayer gives before anything watches it. Needs no Qt, so main can start the player
// before the application object exists and the two load side by side.
struct CPlayerLaunch
{
    pid_t nPid = 0;
    CFileDescriptor socket;
    // Why the program could not start, when nPid is 0.
    std::string error;
};

// Starts program with its end of a new socket pair as descriptor kPlayerSocketFd, nothing else
// inherited, and no signal blocked. Never waits for it.
CPlayerLaunch LaunchPlayer(const std::string& program);

// The player program as a child process, and the socket pair to it. What the player sends is
// read on the user-interface thread, when the socket has something (a QSocketNotifier) or while
// the owner waits for an answer, and handed to the owner message by message; how much is read
// at a time and how fast the player may send are capped (see playerprocess.cpp), and a player
// past its rate counts as broken: it is killed and reported gone. Ending a player never waits
// for it (Close at the end of the program excepted): the process is handed back to the owner,
// which reaps it later. POSIX only.
class CPlayerProcess final
{
public:
    using MessageHandler = std::function<void(const CPlayerMessage& message)>;
    // Called when the player has gone on its own (it ended, crashed or broke the protocol),
    // with a few words on how; the socket is closed by then.
    using GoneHandler = std::function<void(pid_t pid, const std::string& why)>;

    CPlayerProcess(MessageHandler onMessage, GoneHandler onGone);
    // Ends the player as Close does.
    ~CPlayerProcess();
    CPlayerProcess(const CPlayerProcess&) = delete;
    CPlayerProcess& operator=(const CPlayerProcess&) = delete;

    // Starts the program at path; false, with the reason in error, when it cannot run.
    bool Start(const std::string& program, std::string& error);
    // Takes a player started by LaunchPlayer; false when it had not started.
    bool Adopt(CPlayerLaunch launch);
    bool IsRunning() const { return m_nPid > 0; }
    pid_t Pid() const { return m_nPid; }
    // Hands a message to the player without waiting; false when it cannot take it (then it is to
    // be ended).
    bool Send(const CPlayerMessage& message);
    // Waits up to timeoutMs for the player to send something, and reads what came.
    void WaitForInput(int timeoutMs);
    // Ends the player at once (SIGKILL) and returns its process, which is the caller's to reap.
    // The gone handler is not called.
    pid_t Kill();
    // Closes the socket, which tells the player to release its song and end, and returns its
    // process, which is the caller's to reap (and to kill if it does not end). The gone handler
    // is not called.
    pid_t Retire();
    // Closes the socket and waits up to boundMs for the player to end, then kills it: for the
    // end of the program. The gone handler is not called.
    void Close(int boundMs);

private:
    void ReadAvailable();
    pid_t Forget();

    MessageHandler m_fnOnMessage;
    GoneHandler m_fnOnGone;
    pid_t m_nPid = 0;
    CFileDescriptor m_fd;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    bool m_bReading = false;
    bool m_bInNotifier = false;
    CPlayerMessageReader m_reader;
    // What the player has sent in the current second of its rate.
    std::chrono::steady_clock::time_point m_tRateWindow;
    std::size_t m_nWindowBytes = 0;
    int m_nWindowMessages = 0;
};
