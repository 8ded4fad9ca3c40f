#pragma once

#include "playback/playerprotocol.h"
#include "support/filedescriptor.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

// The player program as a child process, and the socket pair to it. What the player sends is
// read on the user-interface thread, when the socket has something (a QSocketNotifier) or while
// the owner waits for an answer, and handed to the owner message by message; how much is read
// at a time and how fast the player may send are capped (see playerprocess.cpp), and a player
// past its rate counts as broken: it is killed and reported gone. POSIX only.
class CPlayerProcess final
{
public:
    using MessageHandler = std::function<void(const CPlayerMessage& message)>;
    // Called when the player has gone on its own (it ended, crashed or broke the protocol),
    // with a few words on how; the process is reaped and the socket closed by then.
    using GoneHandler = std::function<void(const std::string& why)>;

    CPlayerProcess(MessageHandler onMessage, GoneHandler onGone);
    // Ends the player as Close does.
    ~CPlayerProcess();
    CPlayerProcess(const CPlayerProcess&) = delete;
    CPlayerProcess& operator=(const CPlayerProcess&) = delete;

    // Starts the program at path; false, with the reason in error, when it cannot run.
    bool Start(const std::string& program, std::string& error);
    bool IsRunning() const { return m_nPid > 0; }
    pid_t Pid() const { return m_nPid; }
    // Hands a message to the player; false when it cannot take it (then it is to be ended).
    bool Send(const CPlayerMessage& message);
    // Waits up to timeoutMs for the player to send something, and reads what came.
    void WaitForInput(int timeoutMs);
    // Ends the player at once (SIGKILL). The gone handler is not called.
    void Kill();
    // Closes the socket, which tells the player to release its song and end; waits up to
    // boundMs for that, then kills it. The gone handler is not called.
    void Close(int boundMs);

private:
    void ReadAvailable();
    void Forget();
    void Reap(bool bKill);
    void ReapLeftOvers();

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
    // Killed players the kernel has not handed back yet (one stuck in a file system call).
    std::vector<pid_t> m_leftOvers;
};
