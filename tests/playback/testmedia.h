#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Audio files made at test time.

// Encodes seconds of a tone as an MP3 file at path (44.1 kHz mono). False on failure.
bool WriteMp3(const QString& path, double seconds);
// What a tagged test song says of itself; empty parts are left out of the tag.
struct CTestTags
{
    QString title;
    // Each one a value of the artist tag, in order.
    QStringList artists;
    QString album;
    unsigned nTrackNumber = 0;
    // A picture file's bytes, attached as the front cover.
    QByteArray picture;
};
// Encodes seconds of a tone as an MP3 file at path with an ID3v2 tag holding tags. False on
// failure.
bool WriteTaggedMp3(const QString& path, double seconds, const CTestTags& tags);
// Writes what a GStreamer pipeline description makes to path: its file sink is the element
// named "out" ("audiotestsrc num-buffers=10 ! flacenc ! filesink name=out"). False on failure.
bool WriteMedia(const QString& path, const QString& description);
// A small picture drawn at test time, as PNG bytes; seed makes each picture different.
QByteArray MakePicture(int seed);

// A RIFF WAVE file: 16-byte "fmt " chunk, one "data" chunk, PCM mono 16-bit at 22050 Hz.
QByteArray MakeWave(double seconds);
// The size of MakeWave's "data" chunk for the same length.
qint64 WaveDataSize(double seconds);
// Writes bytes to path; false on failure.
bool WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);
