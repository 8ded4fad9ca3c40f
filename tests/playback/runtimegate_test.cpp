/*
 * Tests how version texts compare and when the gate reports the playback runtime as missing. Gate
 * cases run either in this process, through a new CPlayerSupervisor, or in the probe program,
 * whose exit code 1 means missing and 0 present. What a case changes reaches the player through
 * environment variables: the probe gets an edited copy of the environment, while cases in this
 * process set the variable and write the earlier value back at the end.
 */
#include "playback/runtimegate.h"
#include "playback/versiontext.h"

#include "playback/playersupervisor.h"
#include "player/audiosink.h"
#include "player/gsthandle.h"
#include "tests/playback/playersinkwatch.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(VersionTextTest, InstalledVersionsAgainstTheOldMinimum)
{
    // Parts compare as numbers from the left, and the first difference decides: 6.6.7600 passes
    // because 6 is above 01, whatever follows. Leading zeros do not count, a text that runs out of
    // parts first is the lower one (6.01.05 fails), a part too long for any integer type still
    // counts as large, and a text without a number fails.
    const struct
    {
        const char* szInstalled;
        bool bPasses;
    } cases[] = {
        {"6.01.05.0130", true},
        {"6.01.05.0129", false},
        {"6.00.01.0900", false},
        {"6.02.00.0000", true},
        {"6.1.5.130", true},
        {"6.6.7600.16385 (win7_rtm.090713-1255)", true},
        {"6.01.05", false},
        {"10.0.19041.1", true},
        {"6.01.05.0130.1", true},
        {"6.01.05.99999999999999999999999", true},
        {"", false},
        {"version six", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szInstalled);
        EXPECT_EQ(IsVersionAtLeast(c.szInstalled, "6.01.05.0130"), c.bPasses);
    }
}

TEST(VersionTextTest, ComparisonIsNumericAndSymmetric)
{
    // As plain text "1.9.2" would sort after "1.16"; as numbers 9 is below 16, hence -1. A missing
    // part is lower than a zero, so 1.16 comes before 1.16.0. The result must be exactly -1, 0 or
    // 1, since swapping the sides is checked by negating it.
    const struct
    {
        const char* szLeft;
        const char* szRight;
        int nOrder;
    } cases[] = {
        {"1.22.0", "1.16", 1}, {"1.9.2", "1.16", -1}, {"1.16", "1.16.0", -1},
        {"01.016", "1.16", 0}, {"2.0", "1.99.99", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szLeft) + " vs " + c.szRight);
        EXPECT_EQ(CompareVersionText(c.szLeft, c.szRight), c.nOrder);
        EXPECT_EQ(CompareVersionText(c.szRight, c.szLeft), -c.nOrder);
    }
}

// Runs the gate in a process of its own on this machine's GStreamer, which reports `version`.
int GateExitCodeFor(const char* version)
{
    // Comes before the environment is copied, so that anything it sets in this process reaches the
    // probe too.
    UseTestPlayer();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The dynamic linker reads LD_PRELOAD only when a program starts, which is why the faked
    // version needs a new process.
    env.insert("LD_PRELOAD", TAVORO_FAKE_GST_VERSION_LIB);
    env.insert("TAVORO_FAKE_GST_VERSION", version);
    env.insert("TAVORO_AUDIO_SINK", "fakesink sync=true");
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(TAVORO_RUNTIMEGATE_PROBE, {});
    // A probe that does not start, runs over a minute or crashes gives -1, which matches neither
    // expected code, so the case fails whichever answer it wanted.
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit)
        return -1;
    return probe.exitCode();
}

TEST(RuntimeGateTest, TheOldestGStreamerLetThroughIsTheOneTheProgramRunsOn)
{
    // The program calls gst_buffer_new_memdup, new in 1.20: on anything older the dynamic
    // linker would refuse it before the gate's dialog could show.
    const struct
    {
        // The second part decides around the limit: 1.19.90 is still missing since 19 is below 20,
        // and 1.20.0 is the first let through.
        const char* szVersion;
        bool bMissing;
    } cases[] = {
        {"1.16.3", true},  {"1.18.6", true},  {"1.19.90", true}, {"1.20.0", false},
        {"1.20.7", false}, {"1.22.0", false}, {"2.0.0", false},  {"0.10.36", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szVersion);
        EXPECT_EQ(GateExitCodeFor(c.szVersion), c.bMissing ? 1 : 0);
    }
}

// The gate asks a player of its own, as the jukebox's start does.
bool IsRuntimeMissing()
{
    CPlayerSupervisor player;
    return IsPlaybackRuntimeMissing(player);
}

TEST(RuntimeGateTest, ThisMachinesRuntimeCarriesTheJukebox)
{
    UseTestPlayer();
    EXPECT_FALSE(IsRuntimeMissing());
}

// Without a player that runs, every song would abort at once: the gate refuses the start.
TEST(RuntimeGateTest, APlayerProgramThatDoesNotRunCountsAsMissing)
{
    QTemporaryDir dir;
    const QString notExecutable = dir.filePath("not-executable");
    // The temporary QFile creates an empty file and closes it at once; new files get no execute
    // permission.
    QFile(notExecutable).open(QIODevice::WriteOnly);
    const QString hangs = dir.filePath("hangs");
    {
        QFile script(hangs);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // With exec, sleep takes the shell's place, so ending the player's process leaves no child
        // behind. The enclosing block closes the file before it is run, as Linux can refuse to
        // execute a file still open for writing.
        script.write("#!/bin/sh\nexec sleep 60\n");
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    UseTestPlayer();
    const QByteArray player = qgetenv("TAVORO_PLAYER");
    const struct
    {
        // The working player goes first, which shows that the setup itself passes; the others fail
        // at different stages, from a path with no file to a program that starts and exits without
        // a word.
        const char* szCase;
        QByteArray program;
        bool bMissing;
    } cases[] = {
        {"the player", player, false},
        {"no program there", QFile::encodeName(dir.filePath("tavoro-player")), true},
        {"a file that is no program", QFile::encodeName(notExecutable), true},
        {"a program that never answers", QFile::encodeName(hangs), true},
        {"a program that answers nothing", "/bin/true", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        qputenv("TAVORO_PLAYER", c.program);
        // The supervisor is destroyed before IsRuntimeMissing returns, so the time measured
        // includes its teardown.
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(IsRuntimeMissing(), c.bMissing);
        // No longer than the gate's bound, and the end of a player that never answers.
        EXPECT_LT(clock.elapsed(), kRuntimeExaminationBound.count() + 3000);
    }
    // The loop uses EXPECT, not ASSERT, so a failed case still gets here and later tests find the
    // player's path again.
    qputenv("TAVORO_PLAYER", player);
}

TEST(RuntimeGateTest, AnOutputThatCannotBeMadeCountsAsMissing)
{
    UseTestPlayer();
    const QByteArray saved = qgetenv("TAVORO_AUDIO_SINK");
    qputenv("TAVORO_AUDIO_SINK", "tavoronosuchsink");
    EXPECT_TRUE(IsRuntimeMissing());
    qputenv("TAVORO_AUDIO_SINK", saved);
}

TEST(RuntimeGateTest, ARefusedOutputIsNamedOnStandardErrorOnce)
{
    UseTestPlayer();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVORO_AUDIO_SINK", "tavoronosuchsink sync=true");
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(TAVORO_RUNTIMEGATE_PROBE, {});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
    // The whole setting is matched, property and quotes included, so a message naming only the
    // element would count as 0.
    EXPECT_EQ(errors.count("TAVORO_AUDIO_SINK=\"tavoronosuchsink sync=true\""), 1)
        << errors.toStdString();
    EXPECT_TRUE(errors.contains("refused")) << errors.toStdString();
}

// The file that holds a plug-in of this machine's GStreamer, empty when it is not installed.
QString PluginFile(const std::string& name)
{
    // The lookup returns a reference that the handle releases; the file name belongs to the
    // plug-in, so it is copied into the QString before that. GStreamer must be initialised first.
    const TGstObjectPtr<GstPlugin> plugin(
        gst_registry_find_plugin(gst_registry_get(), name.c_str()));
    return plugin ? QString::fromLocal8Bit(gst_plugin_get_filename(plugin.get())) : QString();
}

// The plug-ins of this machine that hold the element named.
std::vector<std::string> PluginsOfElement(const char* element)
{
    const CGstElementFactoryPtr factory(gst_element_factory_find(element));
    if (!factory)
        return {};
    return {gst_plugin_feature_get_plugin_name(GST_PLUGIN_FEATURE(factory.get()))};
}

// The plug-ins of this machine that hold an MP3 element of the kind: a desktop may have several
// (mpg123, libav...), and playbin takes any.
std::vector<std::string> PluginsOfMp3(GstElementFactoryListType type)
{
    const CGstFeatureListPtr candidates(gst_element_factory_list_get_elements(
        type | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_MARGINAL));
    const CGstCapsPtr mp3(gst_caps_from_string("audio/mpeg, mpegversion=(int)1, layer=(int)3"));
    // FALSE asks only that an element's sink pad can take some of these caps, not all of them, so
    // decoders with narrower limits are found as well.
    const CGstFeatureListPtr fitting(
        gst_element_factory_list_filter(candidates.get(), mp3.get(), GST_PAD_SINK, FALSE));
    // A plug-in with two fitting elements is listed twice, which does no harm because the names
    // only serve to leave files out.
    std::vector<std::string> names;
    for (GList* item = fitting.get(); item; item = item->next)
        names.push_back(gst_plugin_feature_get_plugin_name(GST_PLUGIN_FEATURE(item->data)));
    return names;
}

TEST(RuntimeGateTest, AMissingPlugInCountsAsAMissingRuntime)
{
    ASSERT_TRUE(InitialiseGStreamer());
    UseTestPlayer();
    const QString playbackPlugin = PluginFile("playback");
    ASSERT_FALSE(playbackPlugin.isEmpty());
    // The folder holding the playback plug-in stands for all: only plug-ins found there are linked
    // for the probe.
    const QDir pluginDir = QFileInfo(playbackPlugin).dir();

    const struct
    {
        const char* szCase;
        std::vector<std::string> removed; // plug-in names
        bool bMissing;
    } cases[] = {
        {"every plug-in", {}, false},
        {"no playbin", PluginsOfElement("playbin"), true},
        {"no MP3 decoder", PluginsOfMp3(GST_ELEMENT_FACTORY_TYPE_DECODER), true},
        {"no MP3 parser", PluginsOfMp3(GST_ELEMENT_FACTORY_TYPE_PARSER), true},
        {"no wavparse", PluginsOfElement("wavparse"), true},
        {"no appsrc", PluginsOfElement("appsrc"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        // An element this machine lacks gives an empty list, and the case would then remove
        // nothing. This stops the test there instead of blaming the gate.
        ASSERT_EQ(c.removed.empty(), !c.bMissing) << "this machine has what is removed";
        QStringList removedFiles;
        for (const std::string& name : c.removed) {
            // Removal works on whole files, so every other element in the same plug-in goes too.
            removedFiles << QFileInfo(PluginFile(name)).fileName();
            ASSERT_FALSE(removedFiles.back().isEmpty()) << name;
        }
        // A plug-in folder of links to this machine's plug-ins, less the removed ones.
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("plugins");
        for (const QFileInfo& file : pluginDir.entryInfoList({"*.so", "*.dll"}, QDir::Files)) {
            if (!removedFiles.contains(file.fileName()))
                QFile::link(file.absoluteFilePath(), dir.filePath("plugins/" + file.fileName()));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GST_PLUGIN_SYSTEM_PATH_1_0", dir.filePath("plugins"));
        env.insert("GST_PLUGIN_PATH_1_0", "");
        // A new registry file for each case makes GStreamer scan the linked folder, not reuse a
        // list that still names the removed plug-ins.
        env.insert("GST_REGISTRY_1_0", dir.filePath("registry.bin"));
        env.insert("TAVORO_AUDIO_SINK", "fakesink sync=true");
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(TAVORO_RUNTIMEGATE_PROBE, {});
        ASSERT_TRUE(probe.waitForFinished(60000));
        // QProcess gives a meaningful exit code only after a normal exit, so a crash must be ruled
        // out first.
        ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), c.bMissing ? 1 : 0);
    }
}

} // namespace
