#include "playback/runtimegate.h"

#include "playback/audiosink.h"
#include "playback/gsthandle.h"
#include "playback/playersupervisor.h"
#include "playback/versiontext.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

std::string RuntimeVersionText()
{
    guint major = 0;
    guint minor = 0;
    guint micro = 0;
    guint nano = 0;
    gst_version(&major, &minor, &micro, &nano);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(micro);
}

bool HasElement(const char* name)
{
    return CGstElementFactoryPtr(gst_element_factory_find(name)) != nullptr;
}

// playbin picks the MP3 parser and decoder by their capabilities, so ask the same way.
bool HasMp3Element(GstElementFactoryListType type)
{
    const CGstFeatureListPtr candidates(gst_element_factory_list_get_elements(
        type | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_MARGINAL));
    const CGstCapsPtr mp3(gst_caps_from_string("audio/mpeg, mpegversion=(int)1, layer=(int)3"));
    const CGstFeatureListPtr fitting(
        gst_element_factory_list_filter(candidates.get(), mp3.get(), GST_PAD_SINK, FALSE));
    return fitting != nullptr;
}

// The player program answers "--version" once the dynamic linker has loaded it with GLib and
// GStreamer, before any plug-in: tens of milliseconds, a second or two from a cold disk.
constexpr std::chrono::milliseconds kPlayerVersionBound{5000};
// The check runs while this process examines GStreamer, which takes seconds when GStreamer
// rebuilds its plug-in registry; a player that has had its bound by then has most likely
// answered already, and is given this much more to be heard.
constexpr std::chrono::milliseconds kPlayerLastWait{1000};

// Whether the player program is there and runs: it answers "--version" with its name within
// the bound. Started first and asked last, so that it runs while this process loads and
// examines GStreamer, and costs the first window next to nothing. Says on standard error why
// it does not run, since the dialog blames the installation.
class CPlayerVersionCheck final
{
public:
    CPlayerVersionCheck()
        : m_program(PlayerProgramPath()), m_deadline(kPlayerVersionBound)
    {
        m_player.setProcessChannelMode(QProcess::SeparateChannels);
        m_player.setStandardInputFile(QProcess::nullDevice());
        m_player.start(QFile::decodeName(m_program.c_str()), {QStringLiteral("--version")});
    }
    CPlayerVersionCheck(const CPlayerVersionCheck&) = delete;
    CPlayerVersionCheck& operator=(const CPlayerVersionCheck&) = delete;
    // A check whose answer is not asked for (the runtime failed before) ends with the gate.
    ~CPlayerVersionCheck() { EndPlayer(); }

    // One bound for the start and the answer together, counted from the construction, and at
    // least kPlayerLastWait from this call.
    bool Runs()
    {
        if (m_deadline.remainingTime() < kPlayerLastWait.count())
            m_deadline = QDeadlineTimer(kPlayerLastWait);
        std::string why;
        if (!m_player.waitForStarted(static_cast<int>(m_deadline.remainingTime())))
            why = m_player.errorString().toStdString();
        else if (!m_player.waitForFinished(static_cast<int>(m_deadline.remainingTime())))
            why = "it did not answer in time";
        else if (m_player.exitStatus() != QProcess::NormalExit || m_player.exitCode() != 0 ||
                 !m_player.readAllStandardOutput().startsWith("tavoro-player"))
            why = "it did not answer as the player does";
        if (why.empty())
            return true;
        EndPlayer();
        std::fprintf(stderr, "tavoro-jukebox: the player program %s cannot run (%s)\n",
                     m_program.c_str(), why.c_str());
        return false;
    }

private:
    void EndPlayer()
    {
        if (m_player.state() != QProcess::NotRunning) {
            m_player.kill();
            m_player.waitForFinished(1000);
        }
    }

    const std::string m_program;
    QDeadlineTimer m_deadline;
    QProcess m_player;
};

} // namespace

bool IsPlaybackRuntimeMissing()
{
    CPlayerVersionCheck player;
    if (!InitialiseGStreamer())
        return true;
    if (!IsVersionAtLeast(RuntimeVersionText(), kMinimumGStreamerVersion))
        return true;
    for (const char* name : {"playbin", "wavparse", "audioconvert", "audioresample", "appsrc"}) {
        if (!HasElement(name))
            return true;
    }
    if (!HasMp3Element(GST_ELEMENT_FACTORY_TYPE_PARSER) ||
        !HasMp3Element(GST_ELEMENT_FACTORY_TYPE_DECODER))
        return true;
    return MakeAudioSink() == nullptr || !player.Runs();
}
