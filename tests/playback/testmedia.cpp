/*
 * Makes media files for tests in two ways. MP3 and free-form files go through a GStreamer
 * pipeline: MakeWriter parses a description and points its "out" element at the path, and RunToEnd
 * plays it until end of stream, an error or a timeout. WAVE data and pictures are computed in
 * memory instead, from fixed formulas, so the same arguments give the same samples and pixels.
 */
#include "tests/playback/testmedia.h"

#include "player/audiosink.h"
#include "player/gsthandle.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <gst/tag/tag.h>

#include <cmath>

namespace {

// Makes the pipeline of the description, whose file sink is the element named "out", writing to
// path; null when the description is refused.
CGstElementPtr MakeWriter(const QString& path, const QString& description)
{
    if (!InitialiseGStreamer())
        return nullptr;
    GError* rawError = nullptr;
    CGstElementPtr pipeline =
        AdoptElement(gst_parse_launch(description.toUtf8().constData(), &rawError));
    const CGErrorPtr error(rawError);
    // The parser can return a partly built pipeline together with an error, so a non-null pipeline
    // alone is not enough.
    if (!pipeline || error)
        return nullptr;
    const CGstElementPtr out(gst_bin_get_by_name(GST_BIN(pipeline.get()), "out"));
    if (!out)
        return nullptr;
    g_object_set(out.get(), "location", QFile::encodeName(path).constData(), nullptr);
    return pipeline;
}

// Runs the writer to its end; true when it reached it without an error.
bool RunToEnd(GstElement* pipeline)
{
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    const CGstBusPtr bus(gst_element_get_bus(pipeline));
    // Blocks for at most 60 seconds; a timeout gives a null message, which counts as failure
    // below.
    const CGstMessagePtr end(gst_bus_timed_pop_filtered(
        bus.get(), 60 * GST_SECOND,
        static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    // An element must be back in the NULL state before its last reference goes. This also closes
    // the output file before the caller reads it.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    return end && GST_MESSAGE_TYPE(end.get()) == GST_MESSAGE_EOS;
}

// Encodes the tone through the encoder chain, ending in the named element "out"; tags, when
// given, go into an ID3v2 tag at the file's start.
bool EncodeTone(const QString& path, double seconds, const CTestTags* tags)
{
    // 441 samples at 44100 Hz last 10 ms, so the length is rounded to that step: 1.234 seconds
    // become 123 buffers, or 1.23 seconds.
    constexpr int kSamplesPerBuffer = 441;
    const int buffers = static_cast<int>(std::lround(seconds * 44100 / kSamplesPerBuffer));
    const QString description =
        QStringLiteral("audiotestsrc num-buffers=%1 samplesperbuffer=%2 freq=330 ! "
                       "audio/x-raw,rate=44100,channels=1 ! audioconvert ! lamemp3enc ! %3"
                       "filesink name=out")
            .arg(buffers)
            .arg(kSamplesPerBuffer)
            .arg(tags ? QStringLiteral("id3v2mux name=tagger ! ") : QString());
    const CGstElementPtr pipeline = MakeWriter(path, description);
    if (!pipeline)
        return false;
    if (tags) {
        // The list is a plain pointer, so each way out of this block has to unref it.
        GstTagList* list = gst_tag_list_new_empty();
        const auto addText = [list](const char* tag, const QString& text) {
            if (!text.isEmpty())
                gst_tag_list_add(list, GST_TAG_MERGE_REPLACE, tag, text.toUtf8().constData(),
                                 nullptr);
        };
        addText(GST_TAG_TITLE, tags->title);
        // Appending keeps each artist as a value of its own; with REPLACE only the last one would
        // remain.
        for (const QString& artist : tags->artists)
            gst_tag_list_add(list, GST_TAG_MERGE_APPEND, GST_TAG_ARTIST,
                             artist.toUtf8().constData(), nullptr);
        addText(GST_TAG_ALBUM, tags->album);
        if (tags->nTrackNumber != 0)
            gst_tag_list_add(list, GST_TAG_MERGE_REPLACE, GST_TAG_TRACK_NUMBER, tags->nTrackNumber,
                             nullptr);
        if (!tags->picture.isEmpty()) {
            // Gives null when the bytes are not recognised as an image, and the whole write then
            // fails before the pipeline runs.
            GstSample* picture = gst_tag_image_data_to_image_sample(
                reinterpret_cast<const guint8*>(tags->picture.constData()),
                static_cast<guint>(tags->picture.size()), GST_TAG_IMAGE_TYPE_FRONT_COVER);
            if (!picture) {
                gst_tag_list_unref(list);
                return false;
            }
            gst_tag_list_add(list, GST_TAG_MERGE_APPEND, GST_TAG_IMAGE, picture, nullptr);
            // The list holds its own reference to the sample, so ours is given back here.
            gst_sample_unref(picture);
        }
        const CGstElementPtr tagger(gst_bin_get_by_name(GST_BIN(pipeline.get()), "tagger"));
        // Has to happen before the pipeline runs, because the muxer writes the tag ahead of the
        // audio.
        gst_tag_setter_merge_tags(GST_TAG_SETTER(tagger.get()), list, GST_TAG_MERGE_REPLACE);
        gst_tag_list_unref(list);
    }
    return RunToEnd(pipeline.get());
}

} // namespace

bool WriteMp3(const QString& path, double seconds)
{
    return EncodeTone(path, seconds, nullptr);
}

bool WriteTaggedMp3(const QString& path, double seconds, const CTestTags& tags)
{
    return EncodeTone(path, seconds, &tags);
}

bool WriteMedia(const QString& path, const QString& description)
{
    const CGstElementPtr pipeline = MakeWriter(path, description);
    return pipeline && RunToEnd(pipeline.get());
}

QByteArray MakePicture(int seed)
{
    QImage image(48, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // The seed shifts the hue by 47 degrees, so seeds 360 apart draw the same picture. Seeds
        // must not be negative, as the remainder could then fall outside the hue range. Brightness
        // runs from 100 to 241, within the limit of 255.
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor::fromHsv((seed * 47 + x * 5) % 360, 200, 100 + y * 3));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Rounds to whole samples before doubling to bytes: 0.1 seconds give 2205 samples and 4410 bytes.
// The result is always even, so the data chunk needs no padding byte.
qint64 WaveDataSize(double seconds)
{
    return static_cast<qint64>(std::lround(seconds * 22050)) * 2;
}

QByteArray MakeWave(double seconds)
{
    const qint64 dataSize = WaveDataSize(seconds);
    QByteArray wave;
    auto put32 = [&wave](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        wave.append(bytes, 4);
    };
    auto put16 = [&wave](quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        wave.append(bytes, 2);
    };
    wave.append("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36. With 4410 data bytes it is 4446.
    put32(static_cast<quint32>(36 + dataSize));
    wave.append("WAVEfmt ");
    put32(16);
    put16(1);         // PCM
    put16(1);         // mono
    put32(22050);     // samples per second
    put32(22050 * 2); // bytes per second
    put16(2);         // block alignment
    put16(16);        // bits per sample
    wave.append("data");
    put32(static_cast<quint32>(dataSize));
    // A step of 0.06 radians at 22050 Hz is a tone of about 210 Hz. The cast through qint16 keeps
    // the bit pattern of negative samples for put16.
    for (qint64 i = 0; i < dataSize / 2; ++i)
        put16(static_cast<quint16>(static_cast<qint16>(8000 * std::sin(i * 0.06))));
    return wave;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
