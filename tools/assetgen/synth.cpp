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

CMixBuffer::CPanGains CMixBuffer::PanGains(double fPan) const
{
    if (m_nChannels == 1)
        return {1.0, 0.0};
    // Equal-power panning.
    const double angle = (fPan + 1.0) * kPi / 4.0;
    return {std::cos(angle), std::sin(angle)};
}

void CMixBuffer::Add(size_t nFrame, float fValue, double fPan)
{
    if (nFrame < m_nFrames)
        Add(nFrame, fValue, PanGains(fPan));
}

void CMixBuffer::Add(size_t nFrame, float fValue, const CPanGains& gains)
{
    if (m_nChannels == 1) {
        m_samples[nFrame] += fValue;
        return;
    }
    m_samples[nFrame * 2] += float(fValue * gains.fLeft);
    m_samples[nFrame * 2 + 1] += float(fValue * gains.fRight);
}

namespace {

// A sine oscillator at a fixed step per sample, advanced by rotating a unit vector: a complex
// multiply per sample instead of a sin and a cos. The rotation may be nudged by a small extra
// angle (vibrato) without leaving the unit circle.
class CPhasor final
{
public:
    explicit CPhasor(double fStep) : m_fStepCos(std::cos(fStep)), m_fStepSin(std::sin(fStep)) {}

    double Sin() const { return m_fSin; }
    double Cos() const { return m_fCos; }

    void Advance() { Rotate(m_fStepCos, m_fStepSin); }
    // Advances by the step plus a small extra angle (|a| well below 0.01).
    void Advance(double a)
    {
        // Taylor terms to the fifth order: exact to double precision at these angles.
        const double a2 = a * a;
        const double c = 1.0 - a2 * (0.5 - a2 / 24.0);
        const double s = a * (1.0 - a2 * (1.0 / 6.0 - a2 / 120.0));
        Rotate(m_fStepCos * c - m_fStepSin * s, m_fStepSin * c + m_fStepCos * s);
    }

private:
    void Rotate(double c, double s)
    {
        const double re = m_fCos * c - m_fSin * s;
        const double im = m_fSin * c + m_fCos * s;
        // One Newton step back to unit length, so rounding never lets the amplitude drift.
        const double k = 1.5 - 0.5 * (re * re + im * im);
        m_fCos = re * k;
        m_fSin = im * k;
    }

    double m_fCos = 1.0;
    double m_fSin = 0.0;
    double m_fStepCos;
    double m_fStepSin;
};

// exp(-rate * t) sampled at t = i / sr, one multiply per sample.
class CDecay final
{
public:
    CDecay(double fRate, double fSampleRate) : m_fFactor(std::exp(-fRate / fSampleRate)) {}
    double Value() const { return m_fValue; }
    void Advance() { m_fValue *= m_fFactor; }

private:
    double m_fValue = 1.0;
    double m_fFactor;
};

// Bandlimited sum of the partials sin(k x) for k = 1..n, from sin x and cos x by the recurrence
// sin(kx) = 2 cos x sin((k-1)x) - sin((k-2)x). n is already cut below the Nyquist frequency.
double Partials(double fSin, double fCos, const double* amps, int n)
{
    const double twoCos = 2.0 * fCos;
    double previous = 0.0, current = fSin, v = 0.0;
    for (int k = 0; k < n; ++k) {
        v += amps[k] * current;
        const double next = twoCos * current - previous;
        previous = current;
        current = next;
    }
    return v;
}

// How many of the first n partials of freq lie below the Nyquist frequency: no aliasing at
// 22050 Hz.
int PartialsBelow(double freq, double nyquist, int n)
{
    int k = 0;
    while (k < n && freq * (k + 1) < nyquist)
        ++k;
    return k;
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
    // Rates of the exponential decays each voice uses, in 1/s.
    double rates[3] = {0.0, 0.0, 0.0};
    switch (voice) {
    case EVoice::Bell:
        tail = 1.2;
        rates[0] = 2.2; // body
        rates[1] = 5.0; // modulation index
        rates[2] = 9.0; // metallic overtone
        break;
    case EVoice::Pluck:
        tail = 0.5;
        rates[0] = 4.0; // body
        rates[1] = 8.0; // brightness
        break;
    case EVoice::Pad:
        release = 0.4;
        break;
    case EVoice::Bass:
        release = 0.05;
        rates[0] = 6.0;
        break;
    case EVoice::Lead:
        rates[0] = 5.0;
        break;
    default:
        break;
    }
    const double total = fLengthSec + release + tail;
    const size_t start = size_t(std::max(0.0, fStartSec) * sr);
    if (start >= m_nFrames)
        return;
    const size_t count = std::min(size_t(total * sr), m_nFrames - start);
    static const double kSquare[] = {1, 0, 0.33, 0, 0.2, 0, 0.14, 0, 0.11, 0, 0.09};
    static const double kOrgan[] = {1, 0.6, 0.35, 0.3, 0, 0.15, 0, 0.12};
    static const double kBass[] = {1, 0.45, 0.2, 0.1, 0.05};
    static const double kPad[] = {1, 0.5, 0.33, 0.25, 0.2, 0.16};
    static const double kPluck[] = {1, 0.55, 0.35, 0.22, 0.14, 0.09, 0.06};
    const double attack = voice == EVoice::Pad ? 0.25 : voice == EVoice::Lead ? 0.012 : 0.004;
    const bool bRinging = voice == EVoice::Bell || voice == EVoice::Pluck;
    const double releaseFrom = bRinging ? fLengthSec + tail : fLengthSec;
    const CPanGains gains = PanGains(fPan);
    const double step = 2 * kPi * freq / sr;

    // The oscillators: the fundamental, a second one (FM modulator, Lead's upper tone, Pad's
    // detuned copy) and the Lead's vibrato.
    CPhasor main(step);
    CPhasor second(voice == EVoice::Bell   ? step * (freq * 3 < nyquist ? 2.0 : 1.0)
                   : voice == EVoice::Lead ? step * 2.003
                                           : step * 1.004);
    CPhasor vibrato(2 * kPi * 5.5 / sr);
    CDecay decays[3] = {{rates[0], sr}, {rates[1], sr}, {rates[2], sr}};
    double phase = 0; // the Bell's carrier, whose FM sum needs the angle itself
    const int nSquare = PartialsBelow(freq, nyquist, 11);
    const int nOrgan = PartialsBelow(freq, nyquist, 8);
    const int nBass = PartialsBelow(freq, nyquist, 5);
    const int nPad = PartialsBelow(freq, nyquist, 6);
    const int nPadDetuned = PartialsBelow(freq * 1.004, nyquist, 6);
    const int nPluck = PartialsBelow(freq, nyquist, 7);

    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / sr;
        // Envelope: short attack, voice-specific body, release after the note's length.
        double env = t < attack ? t / attack : 1.0;
        switch (voice) {
        case EVoice::Bell:
        case EVoice::Pluck:
            env *= decays[0].Value();
            break;
        case EVoice::Bass:
            env *= 0.65 + 0.35 * decays[0].Value();
            break;
        case EVoice::Lead:
            env *= 0.8 + 0.2 * decays[0].Value();
            break;
        default:
            break;
        }
        if (t > releaseFrom)
            env *= std::max(0.0, 1.0 - (t - releaseFrom) / release);
        if (env <= 0.0 && t > attack)
            break;

        double v = 0;
        switch (voice) {
        case EVoice::Bell: {
            const double index = 1.6 * decays[1].Value() + 0.25;
            const double s = main.Sin(), c = main.Cos();
            const double sin4 = 4.0 * s * c * (1.0 - 2.0 * s * s); // sin 4x = 2 sin 2x cos 2x
            v = std::sin(phase + index * second.Sin()) * 0.8 + 0.2 * sin4 * decays[2].Value();
            phase += step;
            main.Advance();
            break;
        }
        case EVoice::Lead: {
            v = 0.7 * Partials(main.Sin(), main.Cos(), kSquare, nSquare) + 0.3 * second.Sin();
            if (t > 0.18)
                main.Advance(step * 0.004 * vibrato.Sin());
            else
                main.Advance();
            env *= 0.8;
            break;
        }
        case EVoice::Pluck:
            v = Partials(main.Sin(), main.Cos(), kPluck, nPluck) * (0.5 + 0.5 * decays[1].Value());
            main.Advance();
            break;
        case EVoice::Bass:
            v = Partials(main.Sin(), main.Cos(), kBass, nBass);
            main.Advance();
            break;
        case EVoice::Pad:
            v = 0.5 * Partials(main.Sin(), main.Cos(), kPad, nPad) +
                0.5 * Partials(second.Sin(), second.Cos(), kPad, nPadDetuned);
            main.Advance();
            break;
        case EVoice::Organ:
            v = Partials(main.Sin(), main.Cos(), kOrgan, nOrgan) * 0.6;
            main.Advance();
            break;
        }
        second.Advance();
        vibrato.Advance();
        for (CDecay& decay : decays)
            decay.Advance();
        Add(start + i, float(v * env * fGain), gains);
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
    // Rates of the exponential decays each drum uses, in 1/s.
    double rates[3] = {0.0, 0.0, 0.0};
    switch (drum) {
    case EDrum::Kick:
        length = 0.35;
        low.SetLowPass(3000, int(sr));
        rates[0] = 28.0;  // pitch sweep
        rates[1] = 9.0;   // body
        rates[2] = 120.0; // click
        break;
    case EDrum::Snare:
        length = 0.22;
        low.SetLowPass(6000, int(sr));
        high.SetLowPass(900, int(sr));
        rates[0] = 25.0; // tone
        rates[1] = 16.0; // rattle
        break;
    case EDrum::Hat:
        length = 0.05;
        high.SetLowPass(6000, int(sr));
        rates[0] = 70.0;
        break;
    case EDrum::OpenHat:
        length = 0.25;
        high.SetLowPass(6000, int(sr));
        rates[0] = 12.0;
        break;
    case EDrum::Clap:
        length = 0.2;
        low.SetLowPass(3500, int(sr));
        high.SetLowPass(700, int(sr));
        break;
    case EDrum::Crash:
        length = 2.4;
        high.SetLowPass(3500, int(sr));
        rates[0] = 2.6;
        break;
    }
    if (start >= m_nFrames)
        return;
    const CPanGains gains = PanGains(fPan);
    CDecay decays[3] = {{rates[0], sr}, {rates[1], sr}, {rates[2], sr}};
    double phase = 0;
    const size_t count = std::min(size_t(length * sr), m_nFrames - start);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / sr;
        const float n = noise.Next();
        double v = 0;
        switch (drum) {
        case EDrum::Kick: {
            const double f = 48 + 110 * decays[0].Value();
            phase += 2 * kPi * f / sr;
            v = std::sin(phase) * decays[1].Value() + 0.15 * low.LowPass(n) * decays[2].Value();
            break;
        }
        case EDrum::Snare: {
            phase += 2 * kPi * 185 / sr;
            v = 0.45 * std::sin(phase) * decays[0].Value() +
                0.6 * high.HighPass(low.LowPass(n)) * decays[1].Value();
            break;
        }
        case EDrum::Hat:
            v = 0.5 * high.HighPass(n) * decays[0].Value();
            break;
        case EDrum::OpenHat:
            v = 0.4 * high.HighPass(n) * decays[0].Value();
            break;
        case EDrum::Clap: {
            // Three quick bursts, then the tail: what makes a clap sound like hands.
            const double burst = std::fmod(t, 0.011);
            const double e = t < 0.033 ? std::exp(-burst * 300.0) : std::exp(-(t - 0.033) * 18.0);
            v = 0.7 * high.HighPass(low.LowPass(n)) * e;
            break;
        }
        case EDrum::Crash:
            v = 0.35 * high.HighPass(n) * decays[0].Value();
            break;
        }
        for (CDecay& decay : decays)
            decay.Advance();
        Add(start + i, float(v * fGain), gains);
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
