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

// Whether the player program is there and runs: it answers "--version" with its name within
// the bound. Says on standard error why not, since the dialog blames the installation.
bool PlayerProgramRuns()
{
    const std::string program = PlayerProgramPath();
    QProcess player;
    player.setProcessChannelMode(QProcess::SeparateChannels);
    player.setStandardInputFile(QProcess::nullDevice());
    player.start(QFile::decodeName(program.c_str()), {QStringLiteral("--version")});
    // One bound for the start and the answer together.
    QDeadlineTimer deadline(kPlayerVersionBound);
    std::string why;
    if (!player.waitForStarted(static_cast<int>(deadline.remainingTime())))
        why = player.errorString().toStdString();
    else if (!player.waitForFinished(static_cast<int>(deadline.remainingTime())))
        why = "it did not answer in time";
    else if (player.exitStatus() != QProcess::NormalExit || player.exitCode() != 0 ||
             !player.readAllStandardOutput().startsWith("tavoro-player"))
        why = "it did not answer as the player does";
    if (why.empty())
        return true;
    if (player.state() != QProcess::NotRunning) {
        player.kill();
        player.waitForFinished(1000);
    }
    std::fprintf(stderr, "tavoro-jukebox: the player program %s cannot run (%s)\n",
                 program.c_str(), why.c_str());
    return false;
}

} // namespace

bool IsPlaybackRuntimeMissing()
{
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
    return MakeAudioSink() == nullptr || !PlayerProgramRuns();
}
