#include "playback/runtimegate.h"

#include "playback/playersupervisor.h"
#include "playback/versiontext.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Hears the player's answer to the examination, or that the player went without one.
class CExaminationAnswer final : public IPlayerListener
{
public:
    explicit CExaminationAnswer(CPlayerSupervisor& player) : m_player(player)
    {
        m_player.AddListener(this);
    }
    ~CExaminationAnswer() { m_player.RemoveListener(this); }
    CExaminationAnswer(const CExaminationAnswer&) = delete;
    CExaminationAnswer& operator=(const CExaminationAnswer&) = delete;

    void OnPlayerMessage(const CPlayerMessage& message) override
    {
        CRuntimeReport report;
        if (message.eType == EPlayerMessage::kRuntime && !m_report &&
            DecodeRuntimeReport(message.text, report))
            m_report = std::move(report);
    }
    void OnPlayerGone(const std::string& why) override
    {
        if (m_why.empty())
            m_why = why;
    }

    bool Done() const { return m_report || !m_why.empty(); }
    const std::optional<CRuntimeReport>& Report() const { return m_report; }
    const std::string& Why() const { return m_why; }

private:
    CPlayerSupervisor& m_player;
    std::optional<CRuntimeReport> m_report;
    std::string m_why;
};

// Why the report does not carry the jukebox; empty when it does.
std::string Shortcoming(const CRuntimeReport& report)
{
    if (report.version.empty())
        return report.missing.empty() ? "GStreamer does not initialise" : report.missing.front();
    if (!IsVersionAtLeast(report.version, kMinimumGStreamerVersion))
        return "GStreamer " + report.version + " is older than " + kMinimumGStreamerVersion;
    if (!report.missing.empty())
        return "GStreamer lacks " + report.missing.front();
    return {};
}

} // namespace

bool IsPlaybackRuntimeMissing(CPlayerSupervisor& player)
{
    CExaminationAnswer answer(player);
    std::string why;
    if (!player.EnsureRunning())
        why = "the player program " + PlayerProgramPath() + " cannot run";
    else if (!player.Send({EPlayerMessage::kExamine, 0, {}}))
        why = "the player program does not take commands";
    else if (!player.WaitFor([&answer] { return answer.Done(); }, kRuntimeExaminationBound) &&
             !answer.Done())
        why = "the player program did not answer in time";
    else if (!answer.Report())
        why = "the player program did not answer (" + answer.Why() + ")";
    else
        why = Shortcoming(*answer.Report());
    if (why.empty())
        return false;
    std::fprintf(stderr, "tavoro-jukebox: the playback runtime cannot carry the jukebox: %s\n",
                 why.c_str());
    return true;
}
