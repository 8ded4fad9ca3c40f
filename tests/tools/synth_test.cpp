// The synthesiser computes its oscillators and envelopes by recurrences (rotating phasors,
// multiplicative decays, the Chebyshev recurrence for partials). These tests render notes and
// drums both ways: through CMixBuffer and by evaluating every sine and exponential directly,
// sample by sample, and require the two to agree far below one step of a 16-bit sample.
#include "tools/assetgen/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace {

constexpr int kRate = 44100;
// One step of a 16-bit sample is 3.1e-5 of full scale.
constexpr double kTolerance = 2e-6;

// Interleaved samples, added to directly.
struct CDirectMix
{
    // Add treats 1 as mono and writes two samples per frame otherwise, so the value must be 1 or
    // 2.
    int nChannels;
    std::vector<double> samples;

    CDirectMix(int channels, size_t frames) : nChannels(channels), samples(frames * channels) {}

    size_t Frames() const { return samples.size() / size_t(nChannels); }

    void Add(size_t frame, double value, double pan)
    {
        if (frame >= Frames())
            return;
        if (nChannels == 1) {
            samples[frame] += value;
            return;
        }
        // Constant-power panning: pan -1 to 1 becomes an angle from 0 to pi/2, and the squares of
        // the two gains add up to 1. Pan 0 gives pi/4, so each side gets about 0.707 of the value.
        const double angle = (pan + 1.0) * kPi / 4.0;
        samples[frame * 2] += value * std::cos(angle);
        samples[frame * 2 + 1] += value * std::sin(angle);
    }
};

double DirectPartials(double phase, double freq, double nyquist, const double* amps, int n)
{
    double v = 0;
    // Partials stop below Nyquist so that none of them aliases: at 3000 Hz the seventh, 21000 Hz,
    // is kept and the eighth, 24000 Hz, ends the loop.
    for (int k = 1; k <= n && freq * k < nyquist; ++k)
        v += amps[k - 1] * std::sin(phase * k);
    return v;
}

// Each voice written out with a sine per partial and an exponential per sample.
void DirectNote(CDirectMix& mix, EVoice voice, double startSec, double lengthSec, double midi,
                double gain, double pan)
{
    const double sr = kRate;
    const double nyquist = sr / 2;
    const double freq = MidiToHz(midi);
    const double release = voice == EVoice::Pad ? 0.4 : voice == EVoice::Bass ? 0.05 : 0.08;
    const double tail = voice == EVoice::Bell ? 1.2 : voice == EVoice::Pluck ? 0.5 : 0.0;
    const double attack = voice == EVoice::Pad ? 0.25 : voice == EVoice::Lead ? 0.012 : 0.004;
    const bool ringing = voice == EVoice::Bell || voice == EVoice::Pluck;
    // Entry k - 1 is the level of partial k, so the zeros drop the even partials here and partials
    // 5 and 7 of kOrgan. The count passed to DirectPartials must match the array's size.
    static const double kSquare[] = {1, 0, 0.33, 0, 0.2, 0, 0.14, 0, 0.11, 0, 0.09};
    static const double kOrgan[] = {1, 0.6, 0.35, 0.3, 0, 0.15, 0, 0.12};
    static const double kBass[] = {1, 0.45, 0.2, 0.1, 0.05};
    static const double kPad[] = {1, 0.5, 0.33, 0.25, 0.2, 0.16};
    static const double kPluck[] = {1, 0.55, 0.35, 0.22, 0.14, 0.09, 0.06};
    const size_t start = size_t(std::max(0.0, startSec) * sr);
    const size_t count = size_t((lengthSec + release + tail) * sr);
    // The phases are summed step by step because the lead's frequency varies with time. Each
    // sample is computed before its phase moves on, so a note starts at phase 0.
    double phase = 0, phase2 = 0, phase3 = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / sr;
        double env = t < attack ? t / attack : 1.0;
        switch (voice) {
        case EVoice::Bell:
            env *= std::exp(-t * 2.2);
            break;
        case EVoice::Pluck:
            env *= std::exp(-t * 4.0);
            break;
        case EVoice::Bass:
            env *= 0.65 + 0.35 * std::exp(-t * 6.0);
            break;
        case EVoice::Lead:
            env *= 0.8 + 0.2 * std::exp(-t * 5.0);
            break;
        default:
            break;
        }
        // Release is a straight line down to 0. An organ note of 0.25 s with a release of 0.08 s
        // is at half level at t = 0.29; a ringing voice starts its release only after the tail.
        const double releaseFrom = ringing ? lengthSec + tail : lengthSec;
        if (t > releaseFrom)
            env *= std::max(0.0, 1.0 - (t - releaseFrom) / release);
        double v = 0;
        switch (voice) {
        case EVoice::Bell: {
            // Frequency modulation: phase2 drives the carrier's phase, and the depth falls from
            // 1.85 towards 0.25, so the tone starts bright and mellows.
            const double index = 1.6 * std::exp(-t * 5.0) + 0.25;
            v = std::sin(phase + index * std::sin(phase2)) * 0.8 +
                0.2 * std::sin(phase * 4.0) * std::exp(-t * 9.0);
            // The modulator runs at twice the note's frequency as long as the first upper
            // sideband, f + 2f, stays below Nyquist.
            phase2 += 2 * kPi * freq * (freq * 3 < nyquist ? 2.0 : 1.0) / sr;
            phase += 2 * kPi * freq / sr;
            break;
        }
        case EVoice::Lead: {
            // The vibrato changes the step of phase by up to 0.4 percent, 5.5 times a second;
            // phase3, the sine near the octave, runs on unmodulated.
            const double vib = t > 0.18 ? 0.004 * std::sin(2 * kPi * 5.5 * t) : 0.0;
            v = 0.7 * DirectPartials(phase, freq, nyquist, kSquare, 11) + 0.3 * std::sin(phase3);
            phase += 2 * kPi * freq * (1 + vib) / sr;
            phase3 += 2 * kPi * freq * 2.003 / sr;
            env *= 0.8;
            break;
        }
        case EVoice::Pluck:
            v = DirectPartials(phase, freq, nyquist, kPluck, 7) * (0.5 + 0.5 * std::exp(-t * 8.0));
            phase += 2 * kPi * freq / sr;
            break;
        case EVoice::Bass:
            v = DirectPartials(phase, freq, nyquist, kBass, 5);
            phase += 2 * kPi * freq / sr;
            break;
        case EVoice::Pad:
            // The second layer is 0.4 percent sharp and beats slowly against the first, at 0.8 Hz
            // for a 200 Hz note. It limits its partials by its own, higher frequency.
            v = 0.5 * DirectPartials(phase, freq, nyquist, kPad, 6) +
                0.5 * DirectPartials(phase3, freq * 1.004, nyquist, kPad, 6);
            phase += 2 * kPi * freq / sr;
            phase3 += 2 * kPi * freq * 1.004 / sr;
            break;
        case EVoice::Organ:
            v = DirectPartials(phase, freq, nyquist, kOrgan, 8) * 0.6;
            phase += 2 * kPi * freq / sr;
            break;
        }
        mix.Add(start + i, v * env * gain, pan);
    }
}

void DirectDrum(CDirectMix& mix, EDrum drum, uint32_t seed, double startSec, double gain,
                double pan)
{
    const double sr = kRate;
    // The noise and the filters are the synthesiser's own classes, so the comparison is about
    // oscillators, envelopes and mixing. The seed must be the one the buffer uses for the same
    // drum, or the two noises have nothing in common.
    CNoise noise(seed);
    COnePole low, high;
    double length = 0;
    switch (drum) {
    case EDrum::Kick:
        length = 0.35;
        low.SetLowPass(3000, kRate);
        break;
    case EDrum::Snare:
        length = 0.22;
        low.SetLowPass(6000, kRate);
        high.SetLowPass(900, kRate);
        break;
    case EDrum::Hat:
        length = 0.05;
        high.SetLowPass(6000, kRate);
        break;
    case EDrum::OpenHat:
        length = 0.25;
        high.SetLowPass(6000, kRate);
        break;
    case EDrum::Clap:
        length = 0.2;
        low.SetLowPass(3500, kRate);
        high.SetLowPass(700, kRate);
        break;
    case EDrum::Crash:
        length = 2.4;
        high.SetLowPass(3500, kRate);
        break;
    }
    const size_t start = size_t(startSec * sr);
    double phase = 0;
    for (size_t i = 0; i < size_t(length * sr); ++i) {
        const double t = double(i) / sr;
        // One noise value per frame, in order: the generator and the filters carry state from
        // sample to sample.
        const float n = noise.Next();
        double v = 0;
        switch (drum) {
        case EDrum::Kick:
            phase += 2 * kPi * (48 + 110 * std::exp(-t * 28.0)) / sr;
            v = std::sin(phase) * std::exp(-t * 9.0) + 0.15 * low.LowPass(n) * std::exp(-t * 120);
            break;
        case EDrum::Snare:
            phase += 2 * kPi * 185 / sr;
            v = 0.45 * std::sin(phase) * std::exp(-t * 25.0) +
                0.6 * high.HighPass(low.LowPass(n)) * std::exp(-t * 16.0);
            break;
        case EDrum::Hat:
            v = 0.5 * high.HighPass(n) * std::exp(-t * 70.0);
            break;
        case EDrum::OpenHat:
            v = 0.4 * high.HighPass(n) * std::exp(-t * 12.0);
            break;
        case EDrum::Clap: {
            // Three short bursts start at 0, 0.011 and 0.022 s, each with a fresh decay; from
            // 0.033 s on one slower decay takes over.
            const double burst = std::fmod(t, 0.011);
            v = 0.7 * high.HighPass(low.LowPass(n)) *
                (t < 0.033 ? std::exp(-burst * 300.0) : std::exp(-(t - 0.033) * 18.0));
            break;
        }
        case EDrum::Crash:
            v = 0.35 * high.HighPass(n) * std::exp(-t * 2.6);
            break;
        }
        mix.Add(start + i, v * gain, pan);
    }
}

// Largest difference between the two renders, both scaled to the same peak of 1.
double LargestDifference(CMixBuffer& fast, const CDirectMix& direct)
{
    const std::vector<float> scaled = fast.Finish(1.0f, 0.0);
    double peak = 0;
    for (double v : direct.samples)
        peak = std::max(peak, std::fabs(v));
    // A silent direct render would make every quotient below 0/0, and std::max keeps worst when
    // compared with NaN, so the loop alone would report a perfect match.
    EXPECT_GT(peak, 0.0);
    EXPECT_EQ(scaled.size(), direct.samples.size());
    double worst = 0;
    for (size_t i = 0; i < std::min(scaled.size(), direct.samples.size()); ++i)
        worst = std::max(worst, std::fabs(scaled[i] - direct.samples[i] / peak));
    return worst;
}

struct CNoteCase
{
    // Becomes part of the test's name, so it must be unique and hold only characters allowed
    // there.
    const char* szName;
    EVoice voice;
    double fMidi;
    double fLengthSec;
    double fBufferSec; // shorter than the note: the note is cut at the buffer's end
    int nChannels;
    double fPan;
};

void PrintTo(const CNoteCase& c, std::ostream* os)
{
    *os << c.szName;
}

class NoteMatchesDirectEvaluation : public testing::TestWithParam<CNoteCase>
{
};

TEST_P(NoteMatchesDirectEvaluation, SampleBySample)
{
    const CNoteCase& c = GetParam();
    const size_t frames = size_t(c.fBufferSec * kRate);
    CMixBuffer fast(kRate, c.nChannels, frames);
    CDirectMix direct(c.nChannels, frames);
    // Two overlapping notes, the second off the buffer's first frame.
    fast.AddNote(c.voice, 0.0, c.fLengthSec, c.fMidi, 0.5, c.fPan);
    // Seven semitones up and panned to the other side, so that swapped channels or a wrong sum of
    // two notes would show.
    fast.AddNote(c.voice, 0.3, c.fLengthSec, c.fMidi + 7, 0.3, -c.fPan);
    DirectNote(direct, c.voice, 0.0, c.fLengthSec, c.fMidi, 0.5, c.fPan);
    DirectNote(direct, c.voice, 0.3, c.fLengthSec, c.fMidi + 7, 0.3, -c.fPan);
    EXPECT_LT(LargestDifference(fast, direct), kTolerance);
}

// In the last two cases the notes outlast the buffer: the first organ note needs 3.58 s of 3.5,
// the first bell 3.28 s of 0.8. The others have room for both notes.
const CNoteCase kNoteCases[] = {
    {"BellMid", EVoice::Bell, 72, 0.6, 3.0, 2, 0.05},
    // Above 3f = Nyquist the bell's modulator drops to the carrier's frequency.
    {"BellHighModulatorFolds", EVoice::Bell, 100, 0.4, 2.5, 1, 0.0},
    // Long enough for the vibrato, which starts after 0.18 s, to move the phase a lot.
    {"LeadWithVibrato", EVoice::Lead, 69, 3.0, 3.5, 2, 0.05},
    // High notes keep only the partials below Nyquist.
    {"LeadHighFewPartials", EVoice::Lead, 96, 1.0, 1.5, 2, -0.4},
    {"PluckArpeggio", EVoice::Pluck, 60, 0.3, 1.5, 2, -0.45},
    {"BassLow", EVoice::Bass, 33, 1.5, 2.0, 2, 0.0},
    {"PadDetunedChord", EVoice::Pad, 55, 4.0, 5.0, 2, 0.5},
    {"OrganStab", EVoice::Organ, 64, 0.25, 1.0, 1, 0.0},
    {"OrganLongMono", EVoice::Organ, 57, 3.5, 3.5, 1, 0.0},
    {"NoteCutAtBufferEnd", EVoice::Bell, 76, 2.0, 0.8, 2, 0.3},
};

INSTANTIATE_TEST_SUITE_P(Voices, NoteMatchesDirectEvaluation, testing::ValuesIn(kNoteCases),
                         [](const testing::TestParamInfo<CNoteCase>& info) {
                             return std::string(info.param.szName);
                         });

TEST(DrumsMatchDirectEvaluation, EveryDrumWithItsOwnNoise)
{
    const EDrum drums[] = {EDrum::Kick,    EDrum::Snare, EDrum::Hat,
                           EDrum::OpenHat, EDrum::Clap,  EDrum::Crash};
    const size_t frames = size_t(4.0 * kRate);
    CMixBuffer fast(kRate, 2, frames);
    CDirectMix direct(2, frames);
    // The buffer hands each drum a new noise seed: the same sequence as the direct render.
    uint32_t seed = 12345;
    double at = 0.0;
    for (EDrum drum : drums) {
        fast.AddDrum(drum, at, 0.6, 0.35);
        DirectDrum(direct, drum, seed, at, 0.6, 0.35);
        // The seed moves on after its use, so the first drum gets 12345 itself; the product wraps
        // modulo 2^32. Step and drum order must repeat the buffer's own.
        seed = seed * 1664525u + 1013904223u;
        // Starts 0.25 s apart let drums overlap, the kick lasting 0.35 s. The crash starts at 1.25
        // s and ends at 3.65 s, within the buffer's 4 s.
        at += 0.25;
    }
    EXPECT_LT(LargestDifference(fast, direct), kTolerance);
}

} // namespace
