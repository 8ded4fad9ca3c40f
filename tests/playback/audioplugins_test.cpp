#include "playback/engine.h"
#include "playback/playersupervisor.h"
#include "tests/playback/enginelog.h"
#include "tests/playback/eventpump.h"
#include "tests/playback/playersinkwatch.h"
#include "tests/playback/testmedia.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Whether the process has the plug-in's library mapped ("libgsttheora.so").
bool Maps(pid_t pid, const char* library)
{
    return ReadBytes(QStringLiteral("/proc/%1/maps").arg(pid)).contains(library);
}

// Half a second of a tone, encoded by the elements between the source and the file.
QString Tone(const char* encoder)
{
    return QStringLiteral("audiotestsrc num-buffers=22 ! audioconvert ! %1 ! filesink name=out")
        .arg(QLatin1String(encoder));
}

// A few frames of a moving picture, encoded by the elements between the source and the file.
QString Pictures(int frames, const char* encoder)
{
    return QStringLiteral("videotestsrc num-buffers=%1 ! video/x-raw,width=64,height=48,"
                          "framerate=10/1 ! %2 ! filesink name=out")
        .arg(frames)
        .arg(QLatin1String(encoder));
}

// Files named ".mp3" that are really something else: a song in another audio container plays as
// it always has; a film, a picture or subtitles get no decoder or parser of theirs, and the
// film's sound still plays.
TEST(AudioPluginsTest, OnlyWhatPlaysSoundIsPluggedIn)
{
    QTemporaryDir dir;
    const struct
    {
        const char* szCase;
        QString description; // empty: the file is text (subtitles)
        bool bPlays;
        // A library of what was refused, which the player never maps.
        const char* szRefused;
    } cases[] = {
        {"Ogg Vorbis", Tone("vorbisenc ! oggmux"), true, nullptr},
        {"Ogg Opus", Tone("opusenc ! oggmux"), true, nullptr},
        {"FLAC", Tone("flacenc"), true, nullptr},
        {"WAVE", Tone("wavenc"), true, nullptr},
        {"a Theora film with Vorbis sound in Ogg",
         Pictures(5, "theoraenc ! oggmux name=mux") +
             QStringLiteral(" audiotestsrc num-buffers=22 ! audioconvert ! vorbisenc ! mux."),
         true, "libgsttheora.so"},
        {"a VP8 film without sound in WebM", Pictures(5, "vp8enc ! webmmux"), false,
         "libgstvpx.so"},
        {"a PNG picture", Pictures(1, "pngenc"), false, "libgstpng.so"},
        {"JPEG pictures", Pictures(3, "jpegenc"), false, "libgstjpeg.so"},
        {"SubRip subtitles", QString(), false, "libgstsubparse.so"},
    };

    CPlayerSinkWatch sinks;
    CPlayerSupervisor player;
    CPlaybackEngine engine(player);
    CEngineLog log;
    ASSERT_TRUE(PumpUntil([&player] { return player.IsReady(); }));
    int song = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        const QString path = dir.filePath(QStringLiteral("song %1.mp3").arg(++song));
        ASSERT_TRUE(c.description.isEmpty()
                        ? WriteBytes(path, "1\n00:00:00,500 --> 00:00:02,000\nA line to show\n\n"
                                           "2\n00:00:03,000 --> 00:00:04,000\nAnother\n\n")
                        : WriteMedia(path, c.description));
        const int sinksBefore = sinks.SinkCount();
        log.Forget();
        engine.PlaySongFile(QFile::encodeName(path).toStdString());
        ASSERT_TRUE(PumpUntil([&engine] { return !engine.IsSongPlaying(); }, 30000));

        EXPECT_EQ(log.LastEnd(), c.bPlays ? CEngineLog::kComplete : CEngineLog::kAbort);
        if (c.bPlays) {
            ASSERT_GT(sinks.SinkCount(), sinksBefore);
            EXPECT_GT(sinks.Last()->nBuffers.load(), 0);
            EXPECT_TRUE(sinks.Last()->bEos.load());
        }
        if (c.szRefused) {
            EXPECT_FALSE(Maps(player.Pid(), c.szRefused)) << c.szRefused << " was loaded";
        }
    }
}

} // namespace
