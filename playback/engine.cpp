#include "playback/engine.h"

#include "playback/noticereceiver.h"
#include "playback/playersupervisor.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcEngine, "tavoro.playback.engine", QtWarningMsg)

using std::chrono::milliseconds;

// Each of the two pauses between the old song's teardown and the new song's build.
constexpr int kSettleMilliseconds = 30;

// The bounds on the player's answers. Only the player touches song files; these bound how long
// the jukebox waits for it, and a player that overruns one is killed and restarted, its song
// ended as an abort (its start-up is bounded by the supervisor).
//
// A song's change to playing opens the file and starts the decoder threads: a few milliseconds
// on a local disk, a second or two on a sleeping disk or a slow mount. A hung mount never
// answers; 5 s is beyond any file that plays and short enough for the jukebox to move on. The
// time the output holds the song back (a sound server that does not answer) does not count.
constexpr milliseconds kStartAnswerBound{5000};
// PlaySongFile waits this long for a ready player's answer (it comes in a few milliseconds), so
// a start that fails at once (a missing file) leaves the flag exactly as a failed start does;
// beyond it the user-interface thread goes on and the answer is taken when it comes. Short: Turn
// On already holds the window for 460 ms of pauses (two of 30 ms, two of 200 ms).
constexpr milliseconds kStartWait{40};
// Stopping releases the pipeline: milliseconds, and the player leaves behind, after a tenth of a
// second, a pipeline that does not let go (its threads stuck in a read or in the output). Stop
// waits no longer than this for the player's word, then kills it.
constexpr milliseconds kStopBound{250};

void SleepOnThisThread(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

// The player may have started in another folder than the current one: a relative path is
// made absolute here, as the URI conversion would do it in this process. The current folder's
// name comes from the kernel, without touching the file system.
std::string AbsolutePath(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return path;
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error)
        return path;
    return here.native() + "/" + path;
}

} // namespace

struct CPlaybackEngine::CImpl final : public IPlayerListener
{
    // Where the song handed to the player stands.
    enum class ESong
    {
        kNone,     // none: stopped, or never played
        kStarting, // sent, its start not yet answered
        kStarted,  // its start answered (it may have failed: an abort notice then follows)
        kGone,     // no pipeline holds it: not built, or the player went
    };

    // A notice of the player's, waiting for OnGraphNotify.
    struct CNotice
    {
        EPlayerMessage eType;
        std::string text;
    };

    CImpl(CPlaybackEngine& engine, CPlayerSupervisor& supervisor, PauseFunction pause)
        : fnPause(std::move(pause)), receiver([&engine](std::uint64_t serial) {
              engine.OnGraphNotify(WM_GRAPHNOTIFY, 0, static_cast<std::uintptr_t>(serial));
          }),
          player(supervisor)
    {
        player.AddListener(this);
    }

    ~CImpl()
    {
        Teardown();
        player.RemoveListener(this);
        StopNotices();
    }

    void OnPlayerBroken() override
    {
        if (pListener)
            pListener->OnPlaybackBroken();
    }

    // Changes the song's report and tells the listener when that changed anything.
    template <typename Change> void Report(Change change)
    {
        CSongReport changed = report;
        change(changed);
        if (changed == report)
            return;
        report = std::move(changed);
        if (pListener)
            pListener->OnSongReport(report);
    }
    void ReportState(std::uint64_t serial, CSongReport::EState state)
    {
        Report([serial, state](CSongReport& song) {
            if (song.nSerial == serial)
                song.eState = state;
        });
    }

    void OnPlayerMessage(const CPlayerMessage& message) override
    {
        switch (message.eType) {
        case EPlayerMessage::kStarted:
        case EPlayerMessage::kStartFailed:
            if (message.nSerial == nSongSerial && eSong == ESong::kStarting) {
                eSong = ESong::kStarted;
                player.AnswerArrived();
                // A failed start leaves the flag as it was; its abort notice follows.
                if (message.eType == EPlayerMessage::kStartFailed) {
                    player.StopWatching();
                    if (!bSongOver)
                        bSongPlaying = bFlagBeforeStart;
                    ReportState(message.nSerial, CSongReport::EState::kEnded);
                }
            }
            break;
        case EPlayerMessage::kPosition:
            if (message.nSerial == nSongSerial && nSongSerial != 0) {
                CPositionReport said;
                if (DecodePosition(message.text, said)) {
                    const bool bMoved =
                        said.nPositionNs >= 0 && said.nPositionNs / 1000 != position.nPositionUs;
                    position.nPositionUs = said.nPositionNs < 0 ? -1 : said.nPositionNs / 1000;
                    position.nLengthUs = said.nDurationNs < 0 ? -1 : said.nDurationNs / 1000;
                    // The sink is inside its streaming most of the time while a song plays: a
                    // song is held only while it also stands still.
                    Report([&](CSongReport& song) {
                        song.nLengthUs = position.nLengthUs;
                        using EState = CSongReport::EState;
                        if ((song.eState == EState::kSounding ||
                             song.eState == EState::kStarting) &&
                            said.bHeld && !bMoved)
                            song.eState = EState::kHeld;
                        else if (song.eState == EState::kHeld && (bMoved || !said.bHeld))
                            song.eState = EState::kSounding;
                    });
                }
            }
            break;
        case EPlayerMessage::kTags:
            if (message.nSerial == nSongSerial && nSongSerial != 0) {
                CSongTags said;
                if (DecodeSongTags(message.text, said)) {
                    // A picture anywhere but where the player puts pictures is not shown.
                    if (!IsSongArtPath(said.artPath, songPath, SongArtFolder()))
                        said.artPath.clear();
                    Report([&said](CSongReport& song) { song.tags = std::move(said); });
                }
            }
            break;
        case EPlayerMessage::kNotBuilt:
            if (message.nSerial == nSongSerial && eSong == ESong::kStarting) {
                // Without a pipeline no notice can ever end this song; count it as aborted so
                // the jukebox moves on instead of waiting for ever.
                eSong = ESong::kGone;
                player.AnswerArrived();
                bSongPlaying = false;
                ReportState(message.nSerial, CSongReport::EState::kEnded);
            }
            break;
        case EPlayerMessage::kStopped:
            if (message.nSerial == nStopAwaited)
                nStopAwaited = 0;
            break;
        case EPlayerMessage::kPlaying:
            if (message.nSerial == nSongSerial &&
                (report.eState == CSongReport::EState::kStarting ||
                 report.eState == CSongReport::EState::kHeld))
                ReportState(message.nSerial, CSongReport::EState::kSounding);
            QueueNotice(message.nSerial, message.eType, message.text);
            break;
        case EPlayerMessage::kEnded:
        case EPlayerMessage::kAborted:
            if (message.nSerial == nSongSerial && nSongSerial != 0) {
                // A song that is over no longer moves: nothing more to watch.
                bSongOver = true;
                player.StopWatching();
                player.RenewIfWorn();
            }
            QueueNotice(message.nSerial, message.eType, message.text);
            break;
        default:
            break;
        }
    }

    // The player went: it crashed, or it was killed for overrunning a bound. Its song, if it
    // has not ended, ends now as an abort notice, like any song that cannot be played.
    void OnPlayerGone(const std::string& why) override
    {
        nStopAwaited = 0;
        bSongOver = true;
        if (nSongSerial != 0 && eSong != ESong::kGone) {
            eSong = ESong::kGone;
            QueueNotice(nSongSerial, EPlayerMessage::kAborted, why);
        }
    }

    void QueueNotice(std::uint64_t serial, EPlayerMessage type, const std::string& text)
    {
        // A notice of a song that has been stopped or replaced no longer applies.
        if (serial == 0 || serial != nSongSerial || bNoticesStopped)
            return;
        notices.push_back({type, text});
        QCoreApplication::postEvent(&receiver, new CGraphNotifyEvent(serial));
    }

    // Posts no further notices of the current song; those still waiting are dropped.
    void StopNotices()
    {
        bNoticesStopped = true;
        notices.clear();
        QCoreApplication::removePostedEvents(&receiver, kGraphNotifyEventType);
    }

    // Stops and releases the current song in the player. Waits for the player to say so, at
    // most kStopBound; a player that does not is killed (and restarted). A player that has not
    // started yet takes the stop after the song, before anything of it sounds: not waited for.
    void Teardown()
    {
        player.StopWatching();
        if (nSongSerial == 0)
            return;
        const std::uint64_t serial = std::exchange(nSongSerial, 0);
        const bool bHeld = eSong != ESong::kGone;
        eSong = ESong::kNone;
        player.AnswerArrived();
        StopNotices();
        if (!bHeld || !player.IsRunning())
            return;
        nStopAwaited = serial;
        if (!player.Send({EPlayerMessage::kStop, serial, {}})) {
            player.Kill("the player did not take the stop");
            return;
        }
        player.Poll();
        if (!player.IsReady()) {
            nStopAwaited = 0;
            return;
        }
        if (!player.WaitFor([this] { return nStopAwaited == 0; }, kStopBound))
            player.Kill("the player did not stop in time");
        nStopAwaited = 0;
    }

    // A song that never reaches the player: it counts as started, and ends at once as an
    // abort, like any song that cannot be played.
    void EndAtOnce(std::uint64_t serial, const std::string& why)
    {
        ReportState(serial, CSongReport::EState::kEnded);
        bFlagBeforeStart = bSongPlaying;
        bSongPlaying = true;
        nSongSerial = serial;
        eSong = ESong::kGone;
        bNoticesStopped = false;
        bSongOver = true;
        QueueNotice(serial, EPlayerMessage::kAborted, why);
    }

    IPlaybackListener* pListener = nullptr;
    // What the listener was last told.
    CSongReport report;
    PauseFunction fnPause;
    CNoticeReceiver receiver;
    CPlayerSupervisor& player;

    std::uint64_t nLastSerial = 0;
    bool bSongPlaying = false;
    // The song handed to the player (0: none) and where it stands.
    std::uint64_t nSongSerial = 0;
    ESong eSong = ESong::kNone;
    bool bFlagBeforeStart = false;
    bool bNoticesStopped = true;
    // The current song has ended, aborted, or lost its player.
    bool bSongOver = false;
    // Where the current song stands, as the player last said, in microseconds; -1 unknown.
    struct
    {
        std::int64_t nPositionUs = -1;
        std::int64_t nLengthUs = -1;
    } position;
    // The current song's file as the player was given it.
    std::string songPath;
    std::deque<CNotice> notices;
    // The serial of a stop the player has not confirmed yet.
    std::uint64_t nStopAwaited = 0;
    double dVolume = 1.0;
};

CPlaybackEngine::CPlaybackEngine(CPlayerSupervisor& player)
    : CPlaybackEngine(player, SleepOnThisThread)
{
}

CPlaybackEngine::CPlaybackEngine(CPlayerSupervisor& player, PauseFunction pause)
    : m_impl(std::make_unique<CImpl>(*this, player, std::move(pause)))
{
}

CPlaybackEngine::~CPlaybackEngine() = default;

void CPlaybackEngine::PlaySongFile(const std::string& path)
{
    CImpl& d = *m_impl;
    d.Teardown();
    // Two short pauses let the old stream leave the sound server before the next one opens.
    d.fnPause(kSettleMilliseconds);
    d.fnPause(kSettleMilliseconds);

    const std::uint64_t serial = ++d.nLastSerial;
    const std::string absolute = AbsolutePath(path);
    d.position = {-1, -1};
    d.songPath = absolute;
    d.bSongOver = false;
    d.Report([serial, &absolute](CSongReport& song) {
        song = CSongReport();
        song.eState = CSongReport::EState::kStarting;
        song.nSerial = serial;
        song.path = absolute;
    });
    if (d.player.IsStuckOn(absolute)) {
        // A player killed on this mount is still held by the kernel: the mount does not answer,
        // and another player would only get stuck beside it.
        d.EndAtOnce(serial, "an earlier player is still stuck on this file's mount");
        return;
    }
    d.player.ReplaceIfWorn();
    // The volume goes before every song: the player may be a new one since the last.
    const auto handOver = [&d, serial, &absolute] {
        return d.player.EnsureRunning() &&
               d.player.Send({EPlayerMessage::kVolume, 0, EncodeVolume(d.dVolume)}) &&
               d.player.Send({EPlayerMessage::kPlay, serial, absolute});
    };
    bool bSent = handOver();
    if (!bSent && d.player.IsRunning()) {
        // The player died since it was last heard from: one new player, one more try.
        d.player.Kill("the player did not take the song");
        bSent = handOver();
    }
    if (!bSent) {
        // No player, so no pipeline: nothing can ever end this song. Count it as aborted.
        d.bSongPlaying = false;
        d.ReportState(serial, CSongReport::EState::kEnded);
        return;
    }
    d.player.CountSong();
    d.nSongSerial = serial;
    d.eSong = CImpl::ESong::kStarting;
    d.bNoticesStopped = false;
    // The song counts as started while the player works on it; a failed start gives the flag
    // back its value from before.
    d.bFlagBeforeStart = d.bSongPlaying;
    d.bSongPlaying = true;
    d.player.WatchSong(serial, absolute);
    d.player.ExpectAnswer(kStartAnswerBound);
    // A player that is starting is not waited for: the song waits in its socket. Whatever the
    // player's state, the user-interface thread goes on after kStartWait; the supervisor's
    // watchdog holds the player to its bounds from there.
    if (d.player.IsReady())
        d.player.WaitFor(
            [&d, serial] { return d.nSongSerial != serial || d.eSong != CImpl::ESong::kStarting; },
            kStartWait);
}

void CPlaybackEngine::StopPlayback()
{
    CImpl& d = *m_impl;
    d.Teardown();
    d.Report([](CSongReport& song) {
        if (song.eState != CSongReport::EState::kNone && song.eState != CSongReport::EState::kEnded)
            song.eState = CSongReport::EState::kStopped;
    });
}

std::int64_t CPlaybackEngine::PositionUs() const
{
    return m_impl->report.Sounds() ? m_impl->position.nPositionUs : -1;
}

bool CPlaybackEngine::IsSongPlaying() const
{
    return m_impl->bSongPlaying;
}

void CPlaybackEngine::SetListener(IPlaybackListener* listener)
{
    m_impl->pListener = listener;
}

void CPlaybackEngine::SetVolume(double dVolume)
{
    CImpl& d = *m_impl;
    d.dVolume = dVolume;
    // A player that cannot take it now gets it with the next song.
    if (d.player.IsRunning())
        d.player.Send({EPlayerMessage::kVolume, 0, EncodeVolume(d.dVolume)});
}

void CPlaybackEngine::OnGraphNotify(int message, std::uintptr_t wParam, std::uintptr_t lParam)
{
    if (message != WM_GRAPHNOTIFY || wParam != 0 || lParam == 0)
        return;
    CImpl& d = *m_impl;
    // A notice of a song that has since been stopped or replaced no longer applies.
    if (lParam != d.nSongSerial || d.bNoticesStopped)
        return;
    while (!d.notices.empty()) {
        const CImpl::CNotice notice = std::move(d.notices.front());
        d.notices.pop_front();
        if (notice.eType == EPlayerMessage::kEnded)
            qCInfo(lcEngine) << "song ended";
        else if (notice.eType == EPlayerMessage::kAborted)
            qCInfo(lcEngine) << "song aborted:" << notice.text.c_str();
        else
            continue;
        // The song is over: it posts nothing more.
        d.StopNotices();
        d.bSongPlaying = false;
        d.ReportState(d.nSongSerial, CSongReport::EState::kEnded);
    }
}
