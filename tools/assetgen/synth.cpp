#include "tools/assetgen/synth.h"

#include <algorithm>
#include <cmath>

double MidiToHz(double midi)
{
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

float CNoise::Next()
{
    m_nState ^= m_nState << 13;
    m_nState ^= m_nState >> 17;
    m_nState ^= m_nState << 5;
    return float(m_nState) / 2147483647.5f - 1.0f;
}

void COnePole::SetLowPass(double fCutoffHz, int nSampleRate)
{
    m_fCoeff = 1.0 - std::exp(-2.0 * kPi * fCutoffHz / nSampleRate);
}

float COnePole::LowPass(float x)
{
    m_fState += m_fCoeff * (x - m_fState);
    return float(m_fState);
}

CMixBuffer::CMixBuffer(int nSampleRate, int nChannels, size_t nFrames)
    : m_nSampleRate(nSampleRate), m_nChannels(nChannels), m_nFrames(nFrames),
      m_samples(nFrames * size_t(nChannels), 0.0f)
{
}

void CMixBuffer::Add(size_t nFrame, float fValue, double fPan)
{
    if (nFrame >= m_nFrames)
        return;
    if (m_nChannels == 1) {
        m_samples[nFrame] += fValue;
        return;
    }
    // Equal-power panning.
    const double angle = (fPan + 1.0) * kPi / 4.0;
    m_samples[nFrame * 2] += float(fValue * std::cos(angle));
    m_samples[nFrame * 2 + 1] += float(fValue * std::sin(angle));
}

namespace {

// Bandlimited sum of partials: keeps tones free of aliasing at 22050 Hz.
double Partials(double phase, double freq, double nyquist, const double* amps, int n)
{
    double v = 0;
    for (int k = 1; k <= n; ++k) {
        if (freq * k >= nyquist)
            break;
        v += amps[k - 1] * std::sin(phase * k);
    }
    return v;
}

} // namespace

void CMixBuffer::AddNote(EVoice voice, double fStartSec, double fLengthSec, double fMidi,
                         double fGain, double fPan)
{
    const double sr = m_nSampleRate;
    const double nyquist = sr / 2.0;
    const double freq = MidiToHz(fMidi);
    double release = 0.08;
    double tail = 0.0;
    switch (voice) {
    case EVoice::Bell:
        tail = 1.2;
        break;
    case EVoice::Pluck:
        tail = 0.5;
        break;
    case EVoice::Pad:
        release = 0.4;
        break;
    case EVoice::Bass:
        release = 0.05;
        break;
    default:
        break;
    }
    const double total = fLengthSec + release + tail;
    const size_t start = size_t(std::max(0.0, fStartSec) * sr);
    const size_t count = size_t(total * sr);
    static const double kSquare[] = {1, 0, 0.33, 0, 0.2, 0, 0.14, 0, 0.11, 0, 0.09};
    static const double kOrgan[] = {1, 0.6, 0.35, 0.3, 0, 0.15, 0, 0.12};
    static const double kBass[] = {1, 0.45, 0.2, 0.1, 0.05};
    static const double kPad[] = {1, 0.5, 0.33, 0.25, 0.2, 0.16};
    static const double kPluck[] = {1, 0.55, 0.35, 0.22, 0.14, 0.09, 0.06};
    double phase = 0, phase2 = 0, phase3 = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / sr;
        // Envelope: short attack, voice-specific body, release after the note's length.
        double env = 1.0;
        const double attack = voice == EVoice::Pad ? 0.25 : voice == EVoice::Lead ? 0.012 : 0.004;
        if (t < attack)
            env = t / attack;
        double body = 1.0;
        switch (voice) {
        case EVoice::Bell:
            body = std::exp(-t * 2.2);
            break;
        case EVoice::Pluck:
            body = std::exp(-t * 4.0);
            break;
        case EVoice::Bass:
            body = 0.65 + 0.35 * std::exp(-t * 6.0);
            break;
        case EVoice::Lead:
            body = 0.8 + 0.2 * std::exp(-t * 5.0);
            break;
        default:
            break;
        }
        env *= body;
        if (voice != EVoice::Bell && voice != EVoice::Pluck && t > fLengthSec)
            env *= std::max(0.0, 1.0 - (t - fLengthSec) / release);
        if ((voice == EVoice::Bell || voice == EVoice::Pluck) && t > fLengthSec + tail)
            env *= std::max(0.0, 1.0 - (t - fLengthSec - tail) / release);
        if (env <= 0.0 && t > attack)
            break;

        double v = 0;
        switch (voice) {
        case EVoice::Bell: {
            const double index = 1.6 * std::exp(-t * 5.0) + 0.25;
            v = std::sin(phase + index * std::sin(phase2)) * 0.8 +
                0.2 * std::sin(phase * 4.0) * std::exp(-t * 9.0);
            phase2 += 2 * kPi * freq * (freq * 3 < nyquist ? 2.0 : 1.0) / sr;
            break;
        }
        case EVoice::Lead: {
            const double vib = t > 0.18 ? 0.004 * std::sin(2 * kPi * 5.5 * t) : 0.0;
            v = 0.7 * Partials(phase, freq, nyquist, kSquare, 11) + 0.3 * std::sin(phase3);
            phase += 2 * kPi * freq * (1 + vib) / sr;
            phase3 += 2 * kPi * freq * 2.003 / sr;
            env *= 0.8;
            break;
        }
        case EVoice::Pluck:
            v = Partials(phase, freq, nyquist, kPluck, 7) * (0.5 + 0.5 * std::exp(-t * 8.0));
            break;
        case EVoice::Bass:
            v = Partials(phase, freq, nyquist, kBass, 5);
            break;
        case EVoice::Pad:
            v = 0.5 * Partials(phase, freq, nyquist, kPad, 6) +
                0.5 * Partials(phase3, freq * 1.004, nyquist, kPad, 6);
            phase3 += 2 * kPi * freq * 1.004 / sr;
            break;
        case EVoice::Organ:
            v = Partials(phase, freq, nyquist, kOrgan, 8) * 0.6;
            break;
        }
        if (voice != EVoice::Lead)
            phase += 2 * kPi * freq / sr;
        Add(start + i, float(v * env * fGain), fPan);
    }
}

void CMixBuffer::AddDrum(EDrum drum, double fStartSec, double fGain, double fPan)
{
    const double sr = m_nSampleRate;
    CNoise noise(m_nNoiseSeed);
    m_nNoiseSeed = m_nNoiseSeed * 1664525u + 1013904223u;
    COnePole low, high;
    const size_t start = size_t(std::max(0.0, fStartSec) * sr);
    double length = 0.3;
    switch (drum) {
    case EDrum::Kick:
        length = 0.35;
        low.SetLowPass(3000, int(sr));
        break;
    case EDrum::Snare:
        length = 0.22;
        low.SetLowPass(6000, int(sr));
        high.SetLowPass(900, int(sr));
        break;
    case EDrum::Hat:
        length = 0.05;
        high.SetLowPass(6000, int(sr));
        break;
    case EDrum::OpenHat:
        length = 0.25;
        high.SetLowPass(6000, int(sr));
        break;
    case EDrum::Clap:
        length = 0.2;
        low.SetLowPass(3500, int(sr));
        high.SetLowPass(700, int(sr));
        break;
    case EDrum::Crash:
        length = 2.4;
        high.SetLowPass(3500, int(sr));
        break;
    }
    double phase = 0;
    const size_t count = size_t(length * sr);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / sr;
        const float n = noise.Next();
        double v = 0;
        switch (drum) {
        case EDrum::Kick: {
            const double f = 48 + 110 * std::exp(-t * 28.0);
            phase += 2 * kPi * f / sr;
            v = std::sin(phase) * std::exp(-t * 9.0) + 0.15 * low.LowPass(n) * std::exp(-t * 120);
            break;
        }
        case EDrum::Snare: {
            phase += 2 * kPi * 185 / sr;
            v = 0.45 * std::sin(phase) * std::exp(-t * 25.0) +
                0.6 * high.HighPass(low.LowPass(n)) * std::exp(-t * 16.0);
            break;
        }
        case EDrum::Hat:
            v = 0.5 * high.HighPass(n) * std::exp(-t * 70.0);
            break;
        case EDrum::OpenHat:
            v = 0.4 * high.HighPass(n) * std::exp(-t * 12.0);
            break;
        case EDrum::Clap: {
            // Three quick bursts, then the tail: what makes a clap sound like hands.
            const double burst = std::fmod(t, 0.011);
            const double e = t < 0.033 ? std::exp(-burst * 300.0) : std::exp(-(t - 0.033) * 18.0);
            v = 0.7 * high.HighPass(low.LowPass(n)) * e;
            break;
        }
        case EDrum::Crash:
            v = 0.35 * high.HighPass(n) * std::exp(-t * 2.6);
            break;
        }
        Add(start + i, float(v * fGain), fPan);
    }
}

void CMixBuffer::AddEcho(double fDelaySec, double fFeedback, double fMix)
{
    const size_t delay = size_t(fDelaySec * m_nSampleRate);
    if (delay == 0)
        return;
    std::vector<float> wet(m_samples.size(), 0.0f);
    for (size_t f = delay; f < m_nFrames; ++f) {
        for (int c = 0; c < m_nChannels; ++c) {
            // Ping-pong: the echo crosses to the other side each time.
            const int from = m_nChannels == 2 ? 1 - c : c;
            const size_t src = (f - delay) * m_nChannels + from;
            wet[f * m_nChannels + c] = float(m_samples[src] + fFeedback * wet[src]);
        }
    }
    for (size_t i = 0; i < m_samples.size(); ++i)
        m_samples[i] += float(fMix * wet[i]);
}

void CMixBuffer::AddRoom(double fMix)
{
    // Four feedback combs per channel with slightly different lengths: a small, soft room.
    static const double kCombs[2][4] = {{0.0297, 0.0371, 0.0411, 0.0437},
                                        {0.0301, 0.0367, 0.0419, 0.0443}};
    std::vector<float> wet(m_samples.size(), 0.0f);
    for (int c = 0; c < m_nChannels; ++c) {
        for (double seconds : kCombs[c]) {
            const size_t d = size_t(seconds * m_nSampleRate);
            std::vector<float> line(m_nFrames, 0.0f);
            COnePole damp;
            damp.SetLowPass(3500, m_nSampleRate);
            for (size_t f = 0; f < m_nFrames; ++f) {
                const float in = m_samples[f * m_nChannels + c];
                const float back = f >= d ? line[f - d] : 0.0f;
                line[f] = in + 0.78f * damp.LowPass(back);
                wet[f * m_nChannels + c] += back * 0.25f;
            }
        }
    }
    for (size_t i = 0; i < m_samples.size(); ++i)
        m_samples[i] += float(fMix * wet[i]);
}

std::vector<float> CMixBuffer::Finish(float fPeak, double fFadeSec)
{
    float peak = 0.0f;
    for (float v : m_samples)
        peak = std::max(peak, std::fabs(v));
    const float scale = peak > 0 ? fPeak / peak : 0.0f;
    const size_t fade = size_t(fFadeSec * m_nSampleRate);
    std::vector<float> out(m_samples.size());
    for (size_t f = 0; f < m_nFrames; ++f) {
        double g = scale;
        if (fade > 0 && f + fade >= m_nFrames)
            g *= double(m_nFrames - f) / double(fade);
        for (int c = 0; c < m_nChannels; ++c)
            out[f * m_nChannels + c] = float(m_samples[f * m_nChannels + c] * g);
    }
    return out;
}
