#pragma once

#include <QByteArray>

#include <vector>

// A RIFF "WAVE" file of 16-bit PCM: the 12-byte RIFF header, a 16-byte "fmt " chunk and one
// "data" chunk, 44 bytes before the samples. Samples are clipped to [-1, 1]; several channels
// are interleaved in the vector.
QByteArray EncodeWave(const std::vector<float>& samples, int nChannels, int nSampleRate);
