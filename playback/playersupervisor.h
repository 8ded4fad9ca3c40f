#pragma once

#include "playback/playerprocess.h"
#include "playback/playerprotocol.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// The player program: TAVORO_PLAYER when set (the tests use it), else tavoro-player beside the
// running program, where it is built and installed.
std::string PlayerProgramPath();

// Keeps the player program running for the engine and holds it to its bounds: starts it,
// watches how long it takes to start and to answer what it was asked, asks it every second
// where the playing song stands, kills a player that overruns a bound or whose song stops
// moving, starts a new one after a player that had started went, and replaces a player that has
// played many songs between two songs. What the player says, and that it went, is handed to the
// owner; what a song is, is the owner's. Lives on the user-interface thread, and never waits
// on the player longer than the bound its caller gives.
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
    // While a song plays the player is asked where it stands this often (the engine's position
    // is as fresh as that)...
    static constexpr std::chrono::milliseconds kQueryInterval{1000};
    // ...and must answer within 5 s: its main loop answers in microseconds, so only a player
    // that no longer runs (stopped, deadlocked) misses this, even on a heavily loaded machine.
    static constexpr std::chrono::milliseconds kQueryAnswerBound{5000};
    // A song whose position has not moved for 10 s is stuck: a read that hangs on a dead mount
    // or a pipe that stopped delivering, or a decoder that spins. Playing never stands still
    // that long; a sleeping disk wakes within a few seconds. However long a song is, it moves.
    static constexpr std::chrono::milliseconds kStallBound{10000};
    // The long-lived player grows by a few kilobytes a song inside GStreamer: after this many
    // songs (some hours of music, a few hundred kilobytes of growth) it is replaced between two
    // songs, which costs one player start.
    static constexpr int kSongsPerPlayer = 100;

    // Starts the player, without waiting for it.
    CPlayerSupervisor(MessageHandler onMessage, GoneHandler onGone);
    // Ends the player: closes its socket and kills it if it has not ended within a second.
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

    // While the song of serial plays, asks the player every kQueryInterval where it stands; a
    // player that does not answer within kQueryAnswerBound, or whose song does not move for
    // kStallBound, is killed. Until StopWatching.
    void WatchSong(std::uint64_t serial);
    void StopWatching();
    // Counts a song handed to the player, toward its replacement.
    void CountSong() { ++m_nSongs; }
    // Between songs: a player that has taken kSongsPerPlayer songs is ended and a fresh one
    // started (the song it held is over).
    void RenewIfWorn();

    // Reads the player's messages until done() holds or bound has passed since the call. False
    // when the bound passed or the player went. The user-interface thread waits no longer,
    // whatever state the player is in; the watchdog enforces the player's own bounds.
    template <typename Done> bool WaitFor(Done done, std::chrono::milliseconds bound)
    {
        const CClock::time_point deadline = CClock::now() + bound;
        while (!done()) {
            if (!m_player.IsRunning())
                return false;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CClock::now());
            if (left.count() <= 0)
                return done();
            m_player.WaitForInput(static_cast<int>(std::min<long long>(left.count(), 50)));
        }
        return true;
    }
    // Takes what the player has sent so far, without waiting.
    void Poll() { m_player.WaitForInput(0); }

    // Kills the player at once and reports it gone.
    void Kill(const std::string& why);
    // Closes the player's socket, which tells it to release its song and end; kills it if it
    // has not ended within bound. The gone handler is not called.
    void Close(std::chrono::milliseconds bound);

private:
    void OnMessage(const CPlayerMessage& message);
    void OnGone(const std::string& why);
    bool NextDeadline(CClock::time_point& deadline, const char** why) const;
    void ArmWatchdog();
    void CheckBounds();
    void Ask();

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
    // The song watched (0: none), its last known position and when it last moved.
    QTimer m_queries;
    std::uint64_t m_nWatched = 0;
    std::int64_t m_nLastPositionNs = -1;
    CClock::time_point m_tMoved;
    bool m_bQueryDue = false;
    CClock::time_point m_tQueried;
    int m_nSongs = 0;
};
