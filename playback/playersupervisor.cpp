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
    EnsureRunning();
}

CPlayerSupervisor::~CPlayerSupervisor()
{
    m_watchdog.stop();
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
    ArmWatchdog();
    return true;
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
    m_watchdog.stop();
    m_player.Close(static_cast<int>(bound.count()));
}

void CPlayerSupervisor::OnMessage(const CPlayerMessage& message)
{
    if (message.eType == EPlayerMessage::kReady) {
        m_bReady = true;
        m_tReady = CClock::now();
    }
    m_fnOnMessage(message);
    ArmWatchdog();
}

void CPlayerSupervisor::OnGone(const std::string& why)
{
    const bool bWasReady = std::exchange(m_bReady, false);
    m_bAnswerDue = false;
    m_fnOnGone(why);
    ArmWatchdog();
    // A player that had started is started again at once, so the next song finds it ready.
    // One that died before it was ready is started only for the next song, so a broken
    // installation does not spin.
    if (bWasReady)
        QTimer::singleShot(0, &m_watchdog, [this] { EnsureRunning(); });
}

// The earliest bound the player has to meet now, if any.
bool CPlayerSupervisor::NextDeadline(CClock::time_point& deadline) const
{
    if (!m_player.IsRunning())
        return false;
    if (!m_bReady) {
        deadline = m_tSpawned + kStartBound;
        return true;
    }
    if (m_bAnswerDue) {
        deadline = std::max(m_tAsked, m_tReady) + m_answerBound;
        return true;
    }
    return false;
}

void CPlayerSupervisor::ArmWatchdog()
{
    CClock::time_point deadline;
    if (!NextDeadline(deadline)) {
        m_watchdog.stop();
        return;
    }
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - CClock::now());
    m_watchdog.start(static_cast<int>(std::max<long long>(left.count(), 0)) + 1);
}

void CPlayerSupervisor::CheckBounds()
{
    CClock::time_point deadline;
    if (NextDeadline(deadline) && CClock::now() >= deadline) {
        Kill(m_bReady ? "the player did not answer in time" : "the player did not start in time");
        return;
    }
    ArmWatchdog();
}
