#pragma once

#include "playback/playerprocess.h"
#include "playback/playerprotocol.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

// The player program: TAVORO_PLAYER when set (the tests use it), else tavoro-player beside the
// running program, where it is built and installed.
std::string PlayerProgramPath();

// Keeps the player program running for the engine and holds it to its bounds: starts it,
// watches how long it takes to start and to answer what it was asked, kills a player that
// overruns a bound, and starts a new one after a player that had started went. What the
// player says, and that it went, is handed to the owner; what a song is, is the owner's.
// Lives on the user-interface thread.
class CPlayerSupervisor final
{
public:
    using CClock = std::chrono::steady_clock;
    using MessageHandler = CPlayerProcess::MessageHandler;
    // Called when the player went (crashed, ended, or was killed for overrunning a bound), with
    // a few words on why; the player is already gone.
    using GoneHandler = CPlayerProcess::GoneHandler;

    // The player must report its start within 10 s: it loads GStreamer's plug-in registry,
    // which takes a few hundred milliseconds on a loaded machine and seconds only when the
    // registry is rebuilt. Its start is waited for once per player, never per song.
    static constexpr std::chrono::milliseconds kStartBound{10000};

    // Starts the player, without waiting for it.
    CPlayerSupervisor(MessageHandler onMessage, GoneHandler onGone);
    // Ends the player (killing it if it does not end within closeBound).
    ~CPlayerSupervisor();
    CPlayerSupervisor(const CPlayerSupervisor&) = delete;
    CPlayerSupervisor& operator=(const CPlayerSupervisor&) = delete;

    // Starts the player unless it runs; false when it cannot.
    bool EnsureRunning();
    bool IsRunning() const { return m_player.IsRunning(); }
    // True once the running player has reported its start.
    bool IsReady() const { return m_bReady; }
    // Hands a message to the player; false when it cannot take it.
    bool Send(const CPlayerMessage& message) { return m_player.Send(message); }

    // The player must answer what it was just sent within bound (counted from its start when
    // it has not started yet); the watchdog kills it otherwise. Until AnswerArrived.
    void ExpectAnswer(std::chrono::milliseconds bound);
    void AnswerArrived();

    // Reads the player's messages until done() holds or bound has passed since sent (or since
    // the player was ready, if it was not yet; its start-up is bounded on its own). False when
    // the bound passed or the player went.
    template <typename Done> bool WaitFor(Done done, CClock::time_point sent,
                                          std::chrono::milliseconds bound)
    {
        while (!done()) {
            if (!m_player.IsRunning())
                return false;
            const CClock::time_point deadline =
                m_bReady ? std::max(sent, m_tReady) + bound : m_tSpawned + kStartBound;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CClock::now());
            if (left.count() <= 0)
                return done();
            m_player.WaitForInput(static_cast<int>(std::min<long long>(left.count(), 50)));
        }
        return true;
    }

    // Kills the player at once and reports it gone.
    void Kill(const std::string& why);
    // Closes the player's socket, which tells it to release its song and end; kills it if it
    // has not ended within bound. The gone handler is not called.
    void Close(std::chrono::milliseconds bound);

private:
    void OnMessage(const CPlayerMessage& message);
    void OnGone(const std::string& why);
    bool NextDeadline(CClock::time_point& deadline) const;
    void ArmWatchdog();
    void CheckBounds();

    MessageHandler m_fnOnMessage;
    GoneHandler m_fnOnGone;
    QTimer m_watchdog;
    CPlayerProcess m_player;
    bool m_bReady = false;
    bool m_bToldMissing = false;
    CClock::time_point m_tSpawned;
    CClock::time_point m_tReady;
    // The answer the player owes, if any: asked at m_tAsked, due within m_answerBound.
    bool m_bAnswerDue = false;
    CClock::time_point m_tAsked;
    std::chrono::milliseconds m_answerBound{0};
};
