#pragma once

#include "playback/playerprocess.h"
#include "protocol/playerprotocol.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the player's supervisor tells the parts of the jukebox that use the player: the engine
// (songs), the sound player and the start-up check.
class IPlayerListener
{
public:
    // Everything the player sends; each listener takes what concerns it.
    virtual void OnPlayerMessage(const CPlayerMessage& message) = 0;
    // The player went (it crashed, ended, or was killed for overrunning a bound), with a few
    // words on why; the player is already gone.
    virtual void OnPlayerGone(const std::string& why) = 0;
    // The player program cannot run: it died before it was ready kDeathsBeforeBroken times in a
    // row, or cannot be started at all. No player is started any more.
    virtual void OnPlayerBroken() {}

protected:
    ~IPlayerListener() = default;
};

// Keeps the one player program of the jukebox running and holds it to its bounds: starts it,
// watches how long it takes to start and to answer what it was asked, asks it every second
// where the playing song stands, kills a player that overruns a bound, whose song stops moving
// although its output takes sound, or that swells; starts a new one after a player that had
// started went, and replaces a player that has played many songs, or left a pipeline it could
// not release, between two songs. A killed player that the kernel holds in a file system call
// (a read on a hung mount) is remembered with its song until it goes, and no song on that
// file's mount is handed to a player meanwhile. What the player says, and that it went, is
// handed to the listeners; what a song is, is the engine's. Lives on the user-interface
// thread, and never waits on the player longer than the bound its caller gives.
class CPlayerSupervisor final
{
public:
    using CClock = std::chrono::steady_clock;

    // The player must report its start within 10 s: it loads GStreamer's plug-in registry,
    // which takes a few hundred milliseconds on a loaded machine and seconds only when the
    // registry is rebuilt. Its start is waited for once per player, never per song.
    static constexpr std::chrono::milliseconds kStartBound{10000};
    // While a song is handed over the player is asked where it stands this often (the engine's
    // position is as fresh as that)...
    static constexpr std::chrono::milliseconds kQueryInterval{1000};
    // ...and must answer within 5 s: its main loop never waits on a file or on the output, and
    // answers in microseconds, so only a player that no longer runs (stopped, deadlocked)
    // misses this, even on a heavily loaded machine.
    static constexpr std::chrono::milliseconds kQueryAnswerBound{5000};
    // A song whose position has not moved for 10 s while its output takes sound is stuck: a
    // read that hangs on a dead mount, or a decoder that spins. Playing never stands still that
    // long; a sleeping disk wakes within a few seconds. A song whose output holds it (a corked
    // or suspended stream, a sound server stopped or restarting) is not stuck: it waits.
    static constexpr std::chrono::milliseconds kStallBound{10000};
    // The long-lived player grows by a few kilobytes a song inside GStreamer: after this many
    // songs (some hours of music, a few hundred kilobytes of growth) it is replaced between two
    // songs, which costs one player start.
    static constexpr int kSongsPerPlayer = 100;
    // A player that dies before it is ready this many times in a row cannot run.
    static constexpr int kDeathsBeforeBroken = 3;
    // The player's resident memory is read with every question: a player playing a song holds
    // 25 to 60 MiB (a cover picture of many megabytes adds it a few times over), so 512 MiB is
    // met only by a file that makes a decoder or the tag reader swell without end.
    static constexpr std::size_t kMaxResidentBytes = std::size_t(512) << 20;
    // A player that closed its socket is given this long to end before it is killed.
    static constexpr std::chrono::milliseconds kRetireBound{1000};
    // A killed player ends in a few milliseconds; one that the kernel has not let go after this
    // long is stuck in a file system call (a thread of it waits for a mount that does not answer,
    // where no signal reaches it).
    static constexpr std::chrono::milliseconds kStuckAfter{500};

    // Takes the player that main started before the application object (or starts one when
    // launched holds none), without waiting for it.
    explicit CPlayerSupervisor(CPlayerLaunch launched = {});
    // Ends the player: closes its socket and kills it if it has not ended within a second.
    ~CPlayerSupervisor();
    CPlayerSupervisor(const CPlayerSupervisor&) = delete;
    CPlayerSupervisor& operator=(const CPlayerSupervisor&) = delete;

    // Listeners are told in the order they were added; one removes itself before it goes.
    void AddListener(IPlayerListener* listener);
    void RemoveListener(IPlayerListener* listener);

    // Starts the player unless it runs; false when it cannot (or the program cannot run).
    bool EnsureRunning();
    bool IsRunning() const { return m_player.IsRunning(); }
    pid_t Pid() const { return m_player.Pid(); }
    // True once the running player has reported its start.
    bool IsReady() const { return m_bReady; }
    bool IsBroken() const { return m_bBroken; }
    // What the running player found of the GStreamer runtime, once it has said it (right after
    // its start).
    const std::optional<CRuntimeReport>& RuntimeReport() const { return m_runtime; }
    // Hands a message to the player without waiting; false when it cannot take it.
    bool Send(const CPlayerMessage& message) { return m_player.Send(message); }

    // The player must answer what it was just sent within bound (counted from its start when
    // it has not started yet, and from the last time it said that the output holds the song);
    // the watchdog kills it otherwise. Until AnswerArrived.
    void ExpectAnswer(std::chrono::milliseconds bound);
    void AnswerArrived();

    // While the song of serial (the file at path) is handed over, asks the player every
    // kQueryInterval where it stands; a player that does not answer within kQueryAnswerBound,
    // whose song does not move for kStallBound without its output holding it, or that swells
    // past kMaxResidentBytes, is killed. Until StopWatching.
    void WatchSong(std::uint64_t serial, const std::string& path);
    void StopWatching();
    // Counts a song handed to the player, toward its replacement.
    void CountSong() { ++m_nSongs; }
    // Between songs, on the next turn of the event loop: a worn player (see ReplaceIfWorn) is
    // replaced, unless a song has been handed over meanwhile.
    void RenewIfWorn();
    // Before a song is handed over: a player that has taken kSongsPerPlayer songs, or left a
    // pipeline it could not release (kWorn), is told to end and a fresh one started, without
    // waiting for either.
    void ReplaceIfWorn();
    // True when an earlier player, killed while it held a song on the same file or the same
    // mount as path, is still held by the kernel: that mount does not answer, and a new player
    // would only get stuck beside it.
    bool IsStuckOn(const std::string& path);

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

private:
    // A player that has been ended and not yet reaped, and the song it held.
    struct CRetired
    {
        pid_t nPid = 0;
        std::string songPath;
        bool bKilled = false;
        CClock::time_point tSince;
    };

    void OnMessage(const CPlayerMessage& message);
    void OnGone(pid_t pid, const std::string& why);
    void Retire(pid_t pid, bool bKilled);
    void ReapRetired();
    bool NextDeadline(CClock::time_point& deadline, const char** why) const;
    void ArmWatchdog();
    void CheckBounds();
    void Ask();
    template <typename Tell> void TellListeners(Tell tell);

    std::vector<IPlayerListener*> m_listeners;
    QTimer m_watchdog;
    CPlayerProcess m_player;
    bool m_bReady = false;
    std::optional<CRuntimeReport> m_runtime;
    bool m_bBroken = false;
    bool m_bToldMissing = false;
    int m_nEarlyDeaths = 0;
    CClock::time_point m_tSpawned;
    CClock::time_point m_tReady;
    // The answer the player owes, if any: asked at m_tAsked, due within m_answerBound.
    bool m_bAnswerDue = false;
    CClock::time_point m_tAsked;
    std::chrono::milliseconds m_answerBound{0};
    // The song watched (0: none), its file, its last known position and when it last moved or
    // was last said to be held at its output.
    QTimer m_queries;
    std::uint64_t m_nWatched = 0;
    std::string m_watchedPath;
    std::int64_t m_nLastPositionNs = -1;
    CClock::time_point m_tMoved;
    CClock::time_point m_tHeld;
    bool m_bQueryDue = false;
    CClock::time_point m_tQueried;
    int m_nSongs = 0;
    bool m_bWorn = false;
    // Players ended and not yet reaped.
    std::vector<CRetired> m_retired;
    QTimer m_reaper;
};
