#include "playback/playerprocess.h"

#include "support/programfolder.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

extern char** environ;

namespace {

// What the jukebox takes from the player. A well-behaved player sends a handful of messages per
// song and one position answer a second; its longest message is an error text of a few
// kilobytes. At most kMaxBytesPerWake is read each time the socket wakes the user-interface
// thread, so a flood cannot hold the thread, and the reader then holds at most one unfinished
// message besides (CPlayerMessageReader::kMaxMessageBytes). A player that sends more than
// kMaxBytesPerSecond or kMaxMessagesPerSecond, a hundred times what any song needs, is broken.
constexpr std::size_t kMaxBytesPerWake = 64 * 1024;
constexpr std::size_t kMaxBytesPerSecond = 1024 * 1024;
constexpr int kMaxMessagesPerSecond = 1000;
constexpr std::chrono::seconds kRateWindow{1};

// How a reaped player ended, in a few words for the log.
std::string DescribeStatus(int status)
{
    if (WIFSIGNALED(status))
        return "the player was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status))
        return "the player ended with status " + std::to_string(WEXITSTATUS(status));
    return "the player ended";
}

// Waits up to ms for pid to end; its status when it did.
bool TryReap(pid_t pid, int ms, int& status)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid || (got < 0 && errno == ECHILD))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

std::string PlayerProgramPath()
{
    const char* overridden = std::getenv("TAVORO_PLAYER");
    if (overridden && *overridden)
        return overridden;
    return ProgramFolder() + "/tavoro-player";
}

CPlayerLaunch LaunchPlayer(const std::string& program)
{
    CPlayerLaunch launch;
    if (access(program.c_str(), X_OK) != 0) {
        launch.error = std::strerror(errno);
        return launch;
    }
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        launch.error = std::strerror(errno);
        return launch;
    }
    CFileDescriptor ours(fds[0]);
    CFileDescriptor theirs(fds[1]);
    // dup2 onto the same descriptor would keep its close-on-exec flag.
    if (theirs.Get() == kPlayerSocketFd)
        theirs.Reset(fcntl(theirs.Get(), F_DUPFD_CLOEXEC, kPlayerSocketFd + 1));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs.Get(), kPlayerSocketFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::string argument0 = program;
    char* argv[] = {argument0.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        launch.error = std::strerror(spawned);
        return launch;
    }
    // Never blocks the jukebox: a player that does not read makes a send fail instead.
    fcntl(ours.Get(), F_SETFL, fcntl(ours.Get(), F_GETFL) | O_NONBLOCK);
    launch.nPid = pid;
    launch.socket = std::move(ours);
    return launch;
}

CPlayerProcess::CPlayerProcess(MessageHandler onMessage, GoneHandler onGone)
    : m_fnOnMessage(std::move(onMessage)), m_fnOnGone(std::move(onGone))
{
}

CPlayerProcess::~CPlayerProcess()
{
    Close(200);
}

bool CPlayerProcess::Start(const std::string& program, std::string& error)
{
    if (IsRunning())
        return true;
    CPlayerLaunch launch = LaunchPlayer(program);
    error = launch.error;
    return Adopt(std::move(launch));
}

bool CPlayerProcess::Adopt(CPlayerLaunch launch)
{
    if (IsRunning() || launch.nPid <= 0 || !launch.socket.IsOpen())
        return false;
    m_nPid = launch.nPid;
    m_fd = std::move(launch.socket);
    m_reader = CPlayerMessageReader();
    m_tRateWindow = std::chrono::steady_clock::now();
    m_nWindowBytes = 0;
    m_nWindowMessages = 0;
    m_pNotifier = std::make_unique<QSocketNotifier>(m_fd.Get(), QSocketNotifier::Read);
    QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, [this] {
        m_bInNotifier = true;
        ReadAvailable();
        m_bInNotifier = false;
    });
    return true;
}

bool CPlayerProcess::Send(const CPlayerMessage& message)
{
    if (!IsRunning())
        return false;
    // Commands are small and the player reads them as they come: a full socket means a player
    // that no longer reads, which is as good as gone.
    return SendPlayerMessage(m_fd.Get(), message);
}

void CPlayerProcess::WaitForInput(int timeoutMs)
{
    if (!IsRunning())
        return;
    pollfd watched = {m_fd.Get(), POLLIN, 0};
    if (poll(&watched, 1, std::max(timeoutMs, 0)) > 0)
        ReadAvailable();
}

void CPlayerProcess::ReadAvailable()
{
    if (!IsRunning() || m_bReading)
        return;
    m_bReading = true;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_tRateWindow >= kRateWindow) {
        m_tRateWindow = now;
        m_nWindowBytes = 0;
        m_nWindowMessages = 0;
    }
    bool bGone = false;
    std::size_t nRead = 0;
    while (nRead < kMaxBytesPerWake) {
        char bytes[4096];
        const ssize_t got =
            read(m_fd.Get(), bytes, std::min(sizeof bytes, kMaxBytesPerWake - nRead));
        if (got > 0) {
            m_reader.Append(bytes, static_cast<std::size_t>(got));
            nRead += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        bGone = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    m_nWindowBytes += nRead;
    // Everything the player said before it went still counts: a song's end, or its answer.
    while (const auto message = m_reader.Next()) {
        if (++m_nWindowMessages > kMaxMessagesPerSecond)
            break;
        m_fnOnMessage(*message);
        if (!IsRunning())
            break;
    }
    m_bReading = false;
    if (!IsRunning())
        return;
    if (m_nWindowBytes > kMaxBytesPerSecond || m_nWindowMessages > kMaxMessagesPerSecond) {
        m_fnOnGone(Kill(), "the player flooded its socket");
        return;
    }
    if (m_reader.Broken()) {
        m_fnOnGone(Kill(), "the player sent something that is not a message");
        return;
    }
    if (bGone) {
        // A player that closed its socket is ending: its owner reaps it (and kills it if it does
        // not end).
        int status = 0;
        const pid_t pid = Forget();
        const bool bEnded = waitpid(pid, &status, WNOHANG) == pid;
        m_fnOnGone(bEnded ? 0 : pid,
                   bEnded ? DescribeStatus(status) : "the player closed its socket");
    }
}

pid_t CPlayerProcess::Kill()
{
    if (!IsRunning())
        return 0;
    const pid_t pid = Forget();
    kill(pid, SIGKILL);
    return pid;
}

pid_t CPlayerProcess::Retire()
{
    return IsRunning() ? Forget() : 0;
}

void CPlayerProcess::Close(int boundMs)
{
    if (!IsRunning())
        return;
    const pid_t pid = Forget();
    int status = 0;
    if (TryReap(pid, boundMs, status))
        return;
    kill(pid, SIGKILL);
    // One stuck in the kernel (a read on a hung mount) goes when the kernel lets it: the
    // program does not wait for that.
    TryReap(pid, 100, status);
}

// Closes the socket and stops watching it; returns the process, which is the caller's to reap.
pid_t CPlayerProcess::Forget()
{
    if (m_pNotifier) {
        m_pNotifier->setEnabled(false);
        // Inside its own signal the notifier must not be destroyed at once.
        if (m_bInNotifier)
            m_pNotifier.release()->deleteLater();
        else
            m_pNotifier.reset();
    }
    m_fd.Reset();
    return std::exchange(m_nPid, 0);
}
