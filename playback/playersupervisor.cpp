#include "playback/playersupervisor.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcSupervisor, "tavoro.playback.player", QtWarningMsg)

using std::chrono::milliseconds;

// The player ends within this once its socket is closed: it releases its song, which joins the
// pipeline's threads (milliseconds, unless a thread is stuck in a read).
constexpr milliseconds kCloseBound{1000};

} // namespace

std::string PlayerProgramPath()
{
    const char* overridden = std::getenv("TAVORO_PLAYER");
    if (overridden && *overridden)
        return overridden;
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() +
           "/tavoro-player";
}

CPlayerSupervisor::CPlayerSupervisor(MessageHandler onMessage, GoneHandler onGone)
    : m_fnOnMessage(std::move(onMessage)), m_fnOnGone(std::move(onGone)),
      m_player([this](const CPlayerMessage& message) { OnMessage(message); },
               [this](const std::string& why) { OnGone(why); })
{
    m_watchdog.setSingleShot(true);
    QObject::connect(&m_watchdog, &QTimer::timeout, &m_watchdog, [this] { CheckBounds(); });
    m_queries.setInterval(static_cast<int>(kQueryInterval.count()));
    QObject::connect(&m_queries, &QTimer::timeout, &m_queries, [this] { Ask(); });
    EnsureRunning();
}

CPlayerSupervisor::~CPlayerSupervisor()
{
    m_watchdog.stop();
    m_queries.stop();
    m_player.Close(static_cast<int>(kCloseBound.count()));
}

bool CPlayerSupervisor::EnsureRunning()
{
    if (m_player.IsRunning())
        return true;
    const std::string program = PlayerProgramPath();
    std::string error;
    if (!m_player.Start(program, error)) {
        if (!std::exchange(m_bToldMissing, true))
            std::fprintf(stderr, "tavoro-jukebox: the player program %s cannot run (%s)\n",
                         program.c_str(), error.c_str());
        return false;
    }
    m_bReady = false;
    m_tSpawned = CClock::now();
    m_nSongs = 0;
    ArmWatchdog();
    return true;
}

void CPlayerSupervisor::WatchSong(std::uint64_t serial)
{
    m_nWatched = serial;
    m_nLastPositionNs = -1;
    m_tMoved = CClock::now();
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
    if (m_nSongs < kSongsPerPlayer)
        return;
    // Not inside the player's own report: the renewal replaces the process being read.
    QTimer::singleShot(0, &m_watchdog, [this] {
        // A song handed over since is the new player's job no more than the old one's.
        if (m_nSongs < kSongsPerPlayer || m_nWatched != 0 || m_bAnswerDue ||
            !m_player.IsRunning())
            return;
        qCInfo(lcSupervisor) << "player renewed after" << m_nSongs << "songs";
        // Its song is over; a player that does not end at once is killed.
        Close(milliseconds(200));
        EnsureRunning();
    });
}

// One question to the player while a song is watched; the next waits for its answer.
void CPlayerSupervisor::Ask()
{
    if (m_nWatched == 0 || m_bQueryDue || !m_bReady || !m_player.IsRunning())
        return;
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
    ArmWatchdog();
}

void CPlayerSupervisor::Kill(const std::string& why)
{
    qCInfo(lcSupervisor) << "player killed:" << why.c_str();
    m_player.Kill();
    OnGone(why);
}

void CPlayerSupervisor::Close(milliseconds bound)
{
    m_bReady = false;
    m_bAnswerDue = false;
    m_bQueryDue = false;
    m_nWatched = 0;
    m_queries.stop();
    m_watchdog.stop();
    m_player.Close(static_cast<int>(bound.count()));
}

void CPlayerSupervisor::OnMessage(const CPlayerMessage& message)
{
    if (message.eType == EPlayerMessage::kReady) {
        m_bReady = true;
        m_tReady = CClock::now();
    } else if (message.eType == EPlayerMessage::kPosition) {
        m_bQueryDue = false;
        std::int64_t position = -1;
        std::int64_t duration = -1;
        if (m_nWatched != 0 && message.nSerial == m_nWatched &&
            DecodePosition(message.text, position, duration) && position >= 0 &&
            position != m_nLastPositionNs) {
            m_nLastPositionNs = position;
            m_tMoved = CClock::now();
        }
    }
    m_fnOnMessage(message);
    ArmWatchdog();
}

void CPlayerSupervisor::OnGone(const std::string& why)
{
    const bool bWasReady = std::exchange(m_bReady, false);
    m_bAnswerDue = false;
    m_bQueryDue = false;
    m_nWatched = 0;
    m_queries.stop();
    m_fnOnGone(why);
    ArmWatchdog();
    // A player that had started is started again at once, so the next song finds it ready.
    // One that died before it was ready is started only for the next song, so a broken
    // installation does not spin.
    if (bWasReady)
        QTimer::singleShot(0, &m_watchdog, [this] { EnsureRunning(); });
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
        consider(std::max(m_tAsked, m_tReady) + m_answerBound, "the player did not answer in time");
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
