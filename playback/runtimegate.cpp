/*
 * Decides at start-up whether the player process can carry playback, and prints one line to stderr
 * when it cannot. The check blocks, for a bounded time, until the supervisor holds a runtime
 * report or a stack-bound listener hears that the player went. A report is then judged on its
 * version and on what it lists as missing.
 */
#include "playback/runtimegate.h"

#include "playback/playersupervisor.h"
#include "playback/versiontext.h"

#include <cstdio>
#include <string>

namespace {

// Hears that the player went before it said what the runtime holds.
class CGoneWatch final : public IPlayerListener
{
public:
    explicit CGoneWatch(CPlayerSupervisor& player) : m_player(player)
    {
        m_player.AddListener(this);
    }
    ~CGoneWatch() { m_player.RemoveListener(this); }
    CGoneWatch(const CGoneWatch&) = delete;
    CGoneWatch& operator=(const CGoneWatch&) = delete;

    void OnPlayerMessage(const CPlayerMessage&) override {}
    void OnPlayerGone(const std::string& why) override
    {
        // The first reason is kept; a later departure does not overwrite it.
        if (m_why.empty())
            m_why = why;
    }
    const std::string& Why() const { return m_why; }

private:
    CPlayerSupervisor& m_player;
    std::string m_why;
};

// Why the report does not carry the jukebox; empty when it does.
std::string Shortcoming(const CRuntimeReport& report)
{
    if (report.version.empty())
        return report.missing.empty() ? "GStreamer does not initialise" : report.missing.front();
    // Checked before the missing parts, so a runtime that is both too old and incomplete is
    // reported as too old.
    if (!IsVersionAtLeast(report.version, kMinimumGStreamerVersion))
        return "GStreamer " + report.version + " is older than " + kMinimumGStreamerVersion;
    if (!report.missing.empty())
        return "GStreamer lacks " + report.missing.front();
    return {};
}

} // namespace

bool IsPlaybackRuntimeMissing(CPlayerSupervisor& player)
{
    // Registered before the wait, so a player that dies during it ends the wait early instead of
    // using up the whole bound.
    CGoneWatch gone(player);
    const auto answered = [&player, &gone] {
        return player.RuntimeReport() || !gone.Why().empty();
    };
    std::string why;
    // The order of the cases matters: the last one dereferences the report, which the case before
    // it has shown to be present.
    if (!player.EnsureRunning())
        why = "the player program " + PlayerProgramPath() + " cannot run";
    else if (!player.WaitFor(answered, kRuntimeExaminationBound) && !answered())
        why = "the player program did not answer in time";
    else if (!player.RuntimeReport())
        why = "the player program did not answer (" + gone.Why() + ")";
    else
        why = Shortcoming(*player.RuntimeReport());
    if (why.empty())
        return false;
    std::fprintf(stderr, "tavoro-jukebox: the playback runtime cannot carry the jukebox: %s\n",
                 why.c_str());
    return true;
}
