/*
 * Packs float samples into the bytes of a 16-bit PCM WAVE file: a 44-byte header followed by the
 * data.
 */
#include "tools/assetgen/wavefile.h"

#include "tools/assetgen/littleendian.h"

#include <algorithm>
#include <cmath>

QByteArray EncodeWave(const std::vector<float>& samples, int nChannels, int nSampleRate)
{
    const quint32 nDataBytes = quint32(samples.size()) * 2;
    QByteArray out;
    out.append("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 100 samples give 200 data bytes and
    // 236 here.
    Put32(out, 36 + nDataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, quint16(nChannels));
    Put32(out, quint32(nSampleRate));
    Put32(out, quint32(nSampleRate * nChannels * 2));
    Put16(out, quint16(nChannels * 2));
    Put16(out, 16);
    out.append("data", 4);
    Put32(out, nDataBytes);
    for (const float sample : samples) {
        const float clipped = std::clamp(sample, -1.0f, 1.0f);
        // 0.5 scales to 16383.5 and rounds to 16384; -1 gives -32767, so both signs have the same
        // range.
        Put16(out, quint16(qint16(std::lround(clipped * 32767.0f))));
    }
    return out;
}
