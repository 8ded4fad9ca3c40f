#include "playback/playersupervisor.h"

#include "playback/mounts.h"

#include <QLoggingCategory>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcSupervisor, "tavoro.playback.player", QtWarningMsg)

using std::chrono::milliseconds;

// The player ends within this once its socket is closed at the end of the program: it releases
// its song (its threads let go in milliseconds, or are left behind after a tenth of a second).
constexpr milliseconds kCloseBound{1000};
// How often players that were ended are looked for until the kernel has let them go.
constexpr milliseconds kReapInterval{200};

// The resident memory of a process in bytes, as the kernel counts it; 0 when it cannot be read.
unsigned long long ResidentBytes(pid_t pid)
{
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    unsigned long long size = 0;
    unsigned long long resident = 0;
    if (!(statm >> size >> resident))
        return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return resident * static_cast<unsigned long long>(page > 0 ? page : 4096);
}

} // namespace

CPlayerSupervisor::CPlayerSupervisor(CPlayerLaunch launched)
    : m_player([this](const CPlayerMessage& message) { OnMessage(message); },
               [this](pid_t pid, const std::string& why) { OnGone(pid, why); })
{
    m_watchdog.setSingleShot(true);
    QObject::connect(&m_watchdog, &QTimer::timeout, &m_watchdog, [this] { CheckBounds(); });
    m_queries.setInterval(static_cast<int>(kQueryInterval.count()));
    QObject::connect(&m_queries, &QTimer::timeout, &m_queries, [this] { Ask(); });
    m_reaper.setInterval(static_cast<int>(kReapInterval.count()));
    QObject::connect(&m_reaper, &QTimer::timeout, &m_reaper, [this] { ReapRetired(); });
    if (m_player.Adopt(std::move(launched))) {
        m_tSpawned = CClock::now();
        ArmWatchdog();
    } else {
        EnsureRunning();
    }
}

CPlayerSupervisor::~CPlayerSupervisor()
{
    m_watchdog.stop();
    m_queries.stop();
    m_reaper.stop();
    m_player.Close(static_cast<int>(kCloseBound.count()));
    // Players ended before are not waited for: one the kernel holds goes when it lets it.
    for (CRetired& retired : m_retired) {
        if (!retired.bKilled)
            kill(retired.nPid, SIGKILL);
        int status = 0;
        waitpid(retired.nPid, &status, WNOHANG);
    }
}

void CPlayerSupervisor::AddListener(IPlayerListener* listener)
{
    m_listeners.push_back(listener);
}

void CPlayerSupervisor::RemoveListener(IPlayerListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                      m_listeners.end());
}

// A listener may remove itself (or another) while it is told.
template <typename Tell> void CPlayerSupervisor::TellListeners(Tell tell)
{
    const std::vector<IPlayerListener*> listeners = m_listeners;
    for (IPlayerListener* listener : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            tell(*listener);
    }
}

bool CPlayerSupervisor::EnsureRunning()
{
    if (m_player.IsRunning())
        return true;
    if (m_bBroken)
        return false;
    const std::string program = PlayerProgramPath();
    std::string error;
    if (!m_player.Start(program, error)) {
        if (!std::exchange(m_bToldMissing, true))
            std::fprintf(stderr, "tavoro-jukebox: the player program %s cannot run (%s)\n",
                         program.c_str(), error.c_str());
        // A program that cannot even be started counts as one that died before it was ready.
        if (++m_nEarlyDeaths >= kDeathsBeforeBroken && !std::exchange(m_bBroken, true))
            TellListeners([](IPlayerListener& listener) { listener.OnPlayerBroken(); });
        return false;
    }
    m_bReady = false;
    m_runtime.reset();
    m_bWorn = false;
    m_tSpawned = CClock::now();
    m_nSongs = 0;
    m_watchedPath.clear();
    ArmWatchdog();
    return true;
}

void CPlayerSupervisor::WatchSong(std::uint64_t serial, const std::string& path)
{
    m_nWatched = serial;
    m_watchedPath = path;
    m_nLastPositionNs = -1;
    m_tMoved = CClock::now();
    m_tHeld = CClock::time_point();
    m_bQueryDue = false;
    m_queries.start();
    ArmWatchdog();
}

void CPlayerSupervisor::StopWatching()
{
    m_nWatched = 0;
    m_bQueryDue = false;
    m_queries.stop();
    ArmWatchdog();
}

void CPlayerSupervisor::RenewIfWorn()
{
    if (m_nSongs < kSongsPerPlayer && !m_bWorn)
        return;
    // Not inside the player's own report: the renewal replaces the process being read.
    QTimer::singleShot(0, &m_watchdog, [this] {
        // A song handed over since is the new player's job no more than the old one's.
        if (m_nWatched == 0 && !m_bAnswerDue)
            ReplaceIfWorn();
    });
}

void CPlayerSupervisor::ReplaceIfWorn()
{
    if ((m_nSongs < kSongsPerPlayer && !m_bWorn) || !m_player.IsRunning())
        return;
    qCInfo(lcSupervisor) << "player renewed after" << m_nSongs << "songs"
                         << (m_bWorn ? "(it left a pipeline behind)" : "");
    // Its song is over: closing its socket tells it to end, and it is killed if it does not.
    m_bReady = false;
    m_bAnswerDue = false;
    m_bQueryDue = false;
    m_nWatched = 0;
    m_queries.stop();
    Retire(m_player.Retire(), false);
    EnsureRunning();
}

bool CPlayerSupervisor::IsStuckOn(const std::string& path)
{
    ReapRetired();
    const CClock::time_point now = CClock::now();
    std::string mountInfo;
    for (const CRetired& retired : m_retired) {
        if (!retired.bKilled || retired.songPath.empty() || now - retired.tSince < kStuckAfter)
            continue;
        if (retired.songPath == path)
            return true;
        if (mountInfo.empty())
            mountInfo = ReadMountInfo();
        const std::string mount = MountPointOf(path, mountInfo);
        if (!mount.empty() && mount == MountPointOf(retired.songPath, mountInfo))
            return true;
    }
    return false;
}

// One question to the player while a song is watched; the next waits for its answer. The
// player's size is looked at with it.
void CPlayerSupervisor::Ask()
{
    if (m_nWatched == 0 || m_bQueryDue || !m_bReady || !m_player.IsRunning())
        return;
    const unsigned long long resident = ResidentBytes(m_player.Pid());
    if (resident > kMaxResidentBytes) {
        Kill("the player swelled to " + std::to_string(resident >> 20) + " MiB");
        return;
    }
    if (!m_player.Send({EPlayerMessage::kQueryPosition, m_nWatched, {}})) {
        Kill("the player did not take a question");
        return;
    }
    m_bQueryDue = true;
    m_tQueried = CClock::now();
    ArmWatchdog();
}

void CPlayerSupervisor::ExpectAnswer(milliseconds bound)
{
    m_bAnswerDue = true;
    m_tAsked = CClock::now();
    m_answerBound = bound;
    ArmWatchdog();
}

void CPlayerSupervisor::AnswerArrived()
{
    m_bAnswerDue = false;
    // The song's start counts as moving.
    m_tMoved = CClock::now();
    ArmWatchdog();
}

void CPlayerSupervisor::Kill(const std::string& why)
{
    qCInfo(lcSupervisor) << "player killed:" << why.c_str();
    OnGone(m_player.Kill(), why);
}

void CPlayerSupervisor::OnMessage(const CPlayerMessage& message)
{
    switch (message.eType) {
    case EPlayerMessage::kReady:
        m_bReady = true;
        m_nEarlyDeaths = 0;
        m_tReady = CClock::now();
        break;
    case EPlayerMessage::kWorn:
        m_bWorn = true;
        break;
    case EPlayerMessage::kRuntime: {
        CRuntimeReport report;
        if (!m_runtime && DecodeRuntimeReport(message.text, report))
            m_runtime = std::move(report);
        break;
    }
    case EPlayerMessage::kPosition: {
        m_bQueryDue = false;
        CPositionReport report;
        if (m_nWatched != 0 && message.nSerial == m_nWatched &&
            DecodePosition(message.text, report)) {
            // A song held at its output waits as long as the output holds it.
            if (report.bHeld)
                m_tMoved = m_tHeld = CClock::now();
            if (report.nPositionNs >= 0 && report.nPositionNs != m_nLastPositionNs) {
                m_nLastPositionNs = report.nPositionNs;
                m_tMoved = CClock::now();
            }
        }
        break;
    }
    default:
        break;
    }
    TellListeners([&message](IPlayerListener& listener) { listener.OnPlayerMessage(message); });
    ArmWatchdog();
}

void CPlayerSupervisor::OnGone(pid_t pid, const std::string& why)
{
    // Whether it was killed or closed its socket, it is to end now.
    if (pid > 0)
        kill(pid, SIGKILL);
    Retire(pid, true);
    const bool bWasReady = std::exchange(m_bReady, false);
    m_bAnswerDue = false;
    m_bQueryDue = false;
    m_nWatched = 0;
    m_queries.stop();
    TellListeners([&why](IPlayerListener& listener) { listener.OnPlayerGone(why); });
    ArmWatchdog();
    if (!bWasReady) {
        // One that died before it was ready is started again only for the next song, so a
        // broken installation does not spin; a few in a row and the program cannot run.
        if (++m_nEarlyDeaths >= kDeathsBeforeBroken && !std::exchange(m_bBroken, true))
            TellListeners([](IPlayerListener& listener) { listener.OnPlayerBroken(); });
        return;
    }
    // A player that had started is started again at once, so the next song finds it ready.
    QTimer::singleShot(0, &m_watchdog, [this] { EnsureRunning(); });
}

// Keeps an ended player, with the song it held, until the kernel lets it go. bKilled: it was
// sent SIGKILL (or went on its own); otherwise it was asked to end and is killed if it does not
// within kRetireBound.
void CPlayerSupervisor::Retire(pid_t pid, bool bKilled)
{
    if (pid <= 0)
        return;
    m_retired.push_back({pid, m_watchedPath, bKilled, CClock::now()});
    if (!m_reaper.isActive())
        m_reaper.start();
}

void CPlayerSupervisor::ReapRetired()
{
    const CClock::time_point now = CClock::now();
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        int status = 0;
        const pid_t got = waitpid(it->nPid, &status, WNOHANG);
        if (got == it->nPid || got < 0) {
            it = m_retired.erase(it);
            continue;
        }
        if (!it->bKilled && now - it->tSince >= kRetireBound) {
            kill(it->nPid, SIGKILL);
            it->bKilled = true;
            it->tSince = now;
        }
        ++it;
    }
    if (m_retired.empty())
        m_reaper.stop();
}

// The earliest bound the player has to meet now, if any, and what missing it means.
bool CPlayerSupervisor::NextDeadline(CClock::time_point& deadline, const char** why) const
{
    if (!m_player.IsRunning())
        return false;
    if (!m_bReady) {
        deadline = m_tSpawned + kStartBound;
        *why = "the player did not start in time";
        return true;
    }
    bool bAny = false;
    auto consider = [&](CClock::time_point due, const char* reason) {
        if (!bAny || due < deadline) {
            deadline = due;
            *why = reason;
            bAny = true;
        }
    };
    if (m_bAnswerDue)
        consider(std::max({m_tAsked, m_tReady, m_tHeld}) + m_answerBound,
                 "the player did not answer in time");
    if (m_bQueryDue)
        consider(m_tQueried + kQueryAnswerBound, "the player stopped answering");
    if (m_nWatched != 0)
        consider(std::max(m_tMoved, m_tReady) + kStallBound, "the song stopped moving");
    return bAny;
}

void CPlayerSupervisor::ArmWatchdog()
{
    CClock::time_point deadline;
    const char* why = nullptr;
    if (!NextDeadline(deadline, &why)) {
        m_watchdog.stop();
        return;
    }
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - CClock::now());
    m_watchdog.start(static_cast<int>(std::max<long long>(left.count(), 0)) + 1);
}

void CPlayerSupervisor::CheckBounds()
{
    CClock::time_point deadline;
    const char* why = nullptr;
    if (NextDeadline(deadline, &why) && CClock::now() >= deadline) {
        Kill(why);
        return;
    }
    ArmWatchdog();
}
