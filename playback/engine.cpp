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
    // Where the song handed over last stands: the one state from which both the playing flag
    // (IsSongPlaying) and the report's state are read.
    enum class EStage
    {
        kNone,     // none handed over yet: not playing
        kStarting, // handed over, not sounding yet (its start may not be answered): playing
        kSounding, // playing
        kHeld,     // playing; its output holds it
        kEnding,   // it could not start (its start failed, or it never reached a player) and its
                   // abort notice is on its way: reported ended, the flag is bFlagUntilNotice
        kEnded,    // not playing: its end or abort notice was drained, no pipeline could be made
                   // for it, or no player took it
        kStopped,  // stopped before its end: still playing, as a stop leaves the flag
    };

    // The song handed over last: its stage and what the report tells of it.
    struct CSong
    {
        EStage eStage = EStage::kNone;
        // Numbers the songs handed over (0: none yet).
        std::uint64_t nSerial = 0;
        // The file as the player was given it: absolute, the file system's bytes.
        std::string path;
        CSongTags tags;
        // Microseconds; -1 until the player knows it.
        std::int64_t nLengthUs = -1;
        // While kEnding: the playing flag as it was before a start that failed; set for a song
        // that ended at once.
        bool bFlagUntilNotice = false;
    };

    // What of the song handed over the player holds.
    enum class EInPlayer
    {
        kNothing,        // no pipeline: none was made, the player went, or nothing was handed over
        kAwaitingAnswer, // the player works on its start and has not answered yet
        kPipeline,       // a pipeline of the player holds it until it is stopped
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

    bool IsPlaying() const
    {
        switch (song.eStage) {
        case EStage::kNone:
        case EStage::kEnded:
            return false;
        case EStage::kEnding:
            return song.bFlagUntilNotice;
        default:
            return true;
        }
    }

    CSongReport Report() const
    {
        using EState = CSongReport::EState;
        CSongReport report;
        switch (song.eStage) {
        case EStage::kNone:
            report.eState = EState::kNone;
            break;
        case EStage::kStarting:
            report.eState = EState::kStarting;
            break;
        case EStage::kSounding:
            report.eState = EState::kSounding;
            break;
        case EStage::kHeld:
            report.eState = EState::kHeld;
            break;
        case EStage::kEnding:
        case EStage::kEnded:
            report.eState = EState::kEnded;
            break;
        case EStage::kStopped:
            report.eState = EState::kStopped;
            break;
        }
        report.nSerial = song.nSerial;
        report.path = song.path;
        report.tags = song.tags;
        report.nLengthUs = song.nLengthUs;
        return report;
    }

    // Changes the song and tells the listener when its report changed.
    template <typename Change> void ChangeSong(Change change)
    {
        const CSongReport before = Report();
        change(song);
        if (!pListener)
            return;
        const CSongReport after = Report();
        if (after != before)
            pListener->OnSongReport(after);
    }
    void SetStage(EStage stage)
    {
        ChangeSong([stage](CSong& changed) { changed.eStage = stage; });
    }

    // Whether a message of the player's is about the song it holds or works on.
    bool IsCurrent(std::uint64_t serial) const { return serial != 0 && serial == nSongSerial; }
    // The notices of the song handed over are taken until its end or abort has been drained, or
    // until it is stopped or replaced.
    bool TakesNotices() const { return nSongSerial != 0 && song.eStage != EStage::kEnded; }

    void OnPlayerBroken() override
    {
        if (pListener)
            pListener->OnPlaybackBroken();
    }

    void OnPlayerMessage(const CPlayerMessage& message) override
    {
        switch (message.eType) {
        case EPlayerMessage::kStarted:
        case EPlayerMessage::kStartFailed:
            OnStartAnswered(message.nSerial, message.eType == EPlayerMessage::kStarted);
            break;
        case EPlayerMessage::kNotBuilt:
            OnNotBuilt(message.nSerial);
            break;
        case EPlayerMessage::kPosition:
            OnPosition(message.nSerial, message.text);
            break;
        case EPlayerMessage::kTags:
            OnTags(message.nSerial, message.text);
            break;
        case EPlayerMessage::kStopped:
            if (message.nSerial == nStopAwaited)
                nStopAwaited = 0;
            break;
        case EPlayerMessage::kPlaying:
            OnPlaying(message);
            break;
        case EPlayerMessage::kEnded:
        case EPlayerMessage::kAborted:
            OnEnd(message);
            break;
        default:
            break;
        }
    }

    void OnStartAnswered(std::uint64_t serial, bool bStarted)
    {
        if (!IsCurrent(serial) || inPlayer != EInPlayer::kAwaitingAnswer)
            return;
        inPlayer = EInPlayer::kPipeline;
        player.AnswerArrived();
        if (bStarted)
            return;
        player.StopWatching();
        // A song whose end the player told before its answer has had it, or will: that end
        // clears the flag.
        if (song.eStage == EStage::kEnded)
            return;
        const bool bEndTold =
            std::any_of(notices.begin(), notices.end(), [](const CNotice& notice) {
                return notice.eType == EPlayerMessage::kEnded ||
                       notice.eType == EPlayerMessage::kAborted;
            });
        // Otherwise a failed start gives the flag back the value it had before the start until
        // its abort notice, which follows, is drained.
        ChangeSong([bEndTold](CSong& changed) {
            changed.eStage = EStage::kEnding;
            if (bEndTold)
                changed.bFlagUntilNotice = true;
        });
    }

    // Without a pipeline no notice can ever end this song; it counts as aborted so the jukebox
    // moves on instead of waiting for ever.
    void OnNotBuilt(std::uint64_t serial)
    {
        if (!IsCurrent(serial) || inPlayer != EInPlayer::kAwaitingAnswer)
            return;
        inPlayer = EInPlayer::kNothing;
        player.AnswerArrived();
        SetStage(EStage::kEnded);
    }

    void OnPosition(std::uint64_t serial, const std::string& text)
    {
        CPositionReport said;
        if (!IsCurrent(serial) || !DecodePosition(text, said))
            return;
        const bool bMoved = said.nPositionNs >= 0 && said.nPositionNs / 1000 != nPositionUs;
        nPositionUs = said.nPositionNs < 0 ? -1 : said.nPositionNs / 1000;
        // The sink is inside its streaming most of the time while a song plays: a song is held
        // only while it also stands still.
        ChangeSong([&said, bMoved](CSong& changed) {
            changed.nLengthUs = said.nDurationNs < 0 ? -1 : said.nDurationNs / 1000;
            if ((changed.eStage == EStage::kSounding || changed.eStage == EStage::kStarting) &&
                said.bHeld && !bMoved)
                changed.eStage = EStage::kHeld;
            else if (changed.eStage == EStage::kHeld && (bMoved || !said.bHeld))
                changed.eStage = EStage::kSounding;
        });
    }

    void OnTags(std::uint64_t serial, const std::string& text)
    {
        CSongTags said;
        if (!IsCurrent(serial) || !DecodeSongTags(text, said))
            return;
        // A picture anywhere but where the player puts pictures is not shown.
        if (!IsSongArtPath(said.artPath, song.path, SongArtFolder()))
            said.artPath.clear();
        ChangeSong([&said](CSong& changed) { changed.tags = std::move(said); });
    }

    void OnPlaying(const CPlayerMessage& message)
    {
        if (IsCurrent(message.nSerial) &&
            (song.eStage == EStage::kStarting || song.eStage == EStage::kHeld))
            SetStage(EStage::kSounding);
        QueueNotice(message.nSerial, message.eType, message.text);
    }

    void OnEnd(const CPlayerMessage& message)
    {
        if (IsCurrent(message.nSerial)) {
            // A song that is over no longer moves: nothing more to watch.
            player.StopWatching();
            player.RenewIfWorn();
        }
        QueueNotice(message.nSerial, message.eType, message.text);
    }

    // The player went: it crashed, or it was killed for overrunning a bound. Its song, if it
    // has not ended, ends now as an abort notice, like any song that cannot be played.
    void OnPlayerGone(const std::string& why) override
    {
        nStopAwaited = 0;
        if (nSongSerial != 0 && inPlayer != EInPlayer::kNothing) {
            inPlayer = EInPlayer::kNothing;
            QueueNotice(nSongSerial, EPlayerMessage::kAborted, why);
        }
    }

    void QueueNotice(std::uint64_t serial, EPlayerMessage type, const std::string& text)
    {
        // A notice of a song that has been stopped or replaced no longer applies.
        if (!IsCurrent(serial) || !TakesNotices())
            return;
        notices.push_back({type, text});
        QCoreApplication::postEvent(&receiver, new CGraphNotifyEvent(serial));
    }

    // Drops the notices still waiting, and those already posted.
    void StopNotices()
    {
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
        const bool bHeld = std::exchange(inPlayer, EInPlayer::kNothing) != EInPlayer::kNothing;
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

    IPlaybackListener* pListener = nullptr;
    PauseFunction fnPause;
    CNoticeReceiver receiver;
    CPlayerSupervisor& player;

    std::uint64_t nLastSerial = 0;
    CSong song;
    // The serial of the song the player holds or works on, whose messages are taken; 0 once it
    // is stopped, or when it never reached a player.
    std::uint64_t nSongSerial = 0;
    EInPlayer inPlayer = EInPlayer::kNothing;
    // Where the current song stands, as the player last said, in microseconds; -1 unknown.
    std::int64_t nPositionUs = -1;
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

    using EStage = CImpl::EStage;
    const std::uint64_t serial = ++d.nLastSerial;
    const std::string absolute = AbsolutePath(path);
    // A start that fails gives the flag back the value it had before.
    const bool bFlagBefore = d.IsPlaying();
    d.nPositionUs = -1;
    d.ChangeSong([serial, &absolute](CImpl::CSong& song) {
        song = CImpl::CSong();
        song.eStage = EStage::kStarting;
        song.nSerial = serial;
        song.path = absolute;
    });
    if (d.player.IsStuckOn(absolute)) {
        // A player killed on this mount is still held by the kernel: the mount does not answer,
        // and another player would only get stuck beside it. The song counts as started, and
        // ends at once as an abort, like any song that cannot be played.
        d.ChangeSong([](CImpl::CSong& song) {
            song.eStage = EStage::kEnding;
            song.bFlagUntilNotice = true;
        });
        d.nSongSerial = serial;
        d.QueueNotice(serial, EPlayerMessage::kAborted,
                      "an earlier player is still stuck on this file's mount");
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
        d.SetStage(EStage::kEnded);
        return;
    }
    d.player.CountSong();
    d.nSongSerial = serial;
    d.inPlayer = CImpl::EInPlayer::kAwaitingAnswer;
    // The song counts as started while the player works on it (its stage says so).
    d.song.bFlagUntilNotice = bFlagBefore;
    d.player.WatchSong(serial, absolute);
    d.player.ExpectAnswer(kStartAnswerBound);
    // A player that is starting is not waited for: the song waits in its socket. Whatever the
    // player's state, the user-interface thread goes on after kStartWait; the supervisor's
    // watchdog holds the player to its bounds from there.
    if (d.player.IsReady())
        d.player.WaitFor(
            [&d, serial] {
                return d.nSongSerial != serial || d.inPlayer != CImpl::EInPlayer::kAwaitingAnswer;
            },
            kStartWait);
}

void CPlaybackEngine::StopPlayback()
{
    CImpl& d = *m_impl;
    d.Teardown();
    using EStage = CImpl::EStage;
    d.ChangeSong([](CImpl::CSong& song) {
        if (song.eStage == EStage::kStarting || song.eStage == EStage::kSounding ||
            song.eStage == EStage::kHeld)
            song.eStage = EStage::kStopped;
    });
}

std::int64_t CPlaybackEngine::PositionUs() const
{
    return m_impl->Report().Sounds() ? m_impl->nPositionUs : -1;
}

bool CPlaybackEngine::IsSongPlaying() const
{
    return m_impl->IsPlaying();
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
    if (lParam != d.nSongSerial || !d.TakesNotices())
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
        d.SetStage(CImpl::EStage::kEnded);
    }
}
