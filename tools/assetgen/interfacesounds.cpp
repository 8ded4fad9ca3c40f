/*
 * Synthesises the interface sounds as mono WAVE data in memory. Each function sizes a mix buffer
 * from a fixed file length, fills it with oscillators computed sample by sample, with notes and
 * drums from the synthesiser, or with both, and then finishes and encodes it. The sweeping
 * oscillators add up their phase step by step, since computing the sine from frequency times time
 * would make the pitch go wrong whenever the frequency changes.
 */
#include "tools/assetgen/interfacesounds.h"

#include "tools/assetgen/synth.h"
#include "tools/assetgen/wavefile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRate = 22050;

// The resource table fixes each file's size; the samples are what is left after the header.
size_t FramesForFileSize(int nBytes)
{
    // The header takes 44 bytes and a mono sample 2, so 2404 bytes give 1180 samples, about 54 ms.
    // Sizes below 44 are not allowed, as the result is unsigned.
    return size_t(nBytes - 44) / 2;
}

// An S-curve from 0 to 1 that is flat at both ends. Thanks to the clamp, Smooth(t / d) is a
// fade-in over d seconds that then stays at 1, and Smooth((total - t) / d) is the matching
// fade-out.
double Smooth(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

} // namespace

QByteArray MakeClickSound()
{
    CMixBuffer mix(kRate, 1, FramesForFileSize(2404));
    CNoise noise(7);
    COnePole tone;
    tone.SetLowPass(4000, kRate);
    double phaseHigh = 0, phaseLow = 0;
    for (size_t i = 0; i < mix.Frames(); ++i) {
        const double t = double(i) / kRate;
        phaseHigh += 2 * kPi * 2300 / kRate;
        phaseLow += 2 * kPi * (520 + 300 * std::exp(-t * 200)) / kRate;
        // Three layers die away at different speeds: the noise in a few milliseconds, then the
        // high tone, and last the low one, which slides from 820 Hz towards 520 Hz and gives the
        // click its body.
        const double v = 0.5 * tone.LowPass(noise.Next()) * std::exp(-t * 700) +
                         0.45 * std::sin(phaseHigh) * std::exp(-t * 260) +
                         0.55 * std::sin(phaseLow) * std::exp(-t * 110);
        mix.Add(i, float(v));
    }
    return EncodeWave(mix.Finish(0.6f, 0.01), 1, kRate);
}

QByteArray MakeTurnOnSound()
{
    CMixBuffer mix(kRate, 1, FramesForFileSize(36524));
    const double total = double(mix.Frames()) / kRate;
    double phase = 0, phaseSub = 0;
    for (size_t i = 0; i < mix.Frames(); ++i) {
        const double t = double(i) / kRate;
        // Reaches 1 at 0.62 s; from there the pitch holds at 196 * 2^2.5, about 1109 Hz, and the
        // envelope below starts to decay.
        const double x = t / 0.62;
        // Exponential rise over two and a half octaves, easing into the top note.
        const double f = 196.0 * std::pow(2.0, 2.5 * Smooth(x));
        phase += 2 * kPi * f / kRate;
        // Half the step gives a tone one octave below, which follows the sweep exactly.
        phaseSub += 2 * kPi * f * 0.5 / kRate;
        // Fades in over 50 ms, holds until the sweep is done, then decays; the last factor brings
        // the final 20 ms down to silence so the end does not click.
        const double env = Smooth(t / 0.05) * (t < 0.62 ? 1.0 : std::exp(-(t - 0.62) * 9.0)) *
                           Smooth((total - t) / 0.02);
        const double shimmer = 1.0 + 0.15 * std::sin(2 * kPi * 18 * t);
        const double v = (0.6 * std::sin(phase) + 0.25 * std::sin(2 * phase) +
                          0.1 * std::sin(3 * phase) + 0.25 * std::sin(phaseSub)) *
                         env * shimmer;
        mix.Add(i, float(v));
    }
    // Two bright notes at the top: the set has come alive.
    mix.AddNote(EVoice::Bell, 0.50, 0.12, 79, 0.35);
    mix.AddNote(EVoice::Bell, 0.60, 0.12, 84, 0.35);
    return EncodeWave(mix.Finish(0.7f, 0.03), 1, kRate);
}

QByteArray MakeTurnOffSound()
{
    CMixBuffer mix(kRate, 1, FramesForFileSize(33836));
    const double total = double(mix.Frames()) / kRate;
    double phase = 0;
    for (size_t i = 0; i < mix.Frames(); ++i) {
        const double t = double(i) / kRate;
        // Falls like a valve set running down: fast at first, then sagging slowly.
        const double f = 90.0 + 1000.0 * std::exp(-t * 4.5);
        phase += 2 * kPi * f / kRate;
        const double env = Smooth(t / 0.015) * std::exp(-t * 2.2) * Smooth((total - t) / 0.15);
        const double v = (0.65 * std::sin(phase) + 0.22 * std::sin(2 * phase + 0.3) +
                          0.12 * std::sin(3 * phase)) *
                         env;
        mix.Add(i, float(v));
    }
    // The two bell notes of the turn-on sound in reverse order, falling instead of rising.
    mix.AddNote(EVoice::Bell, 0.0, 0.1, 84, 0.3);
    mix.AddNote(EVoice::Bell, 0.08, 0.1, 79, 0.3);
    return EncodeWave(mix.Finish(0.7f, 0.03), 1, kRate);
}

QByteArray MakeChangeStationSound()
{
    CMixBuffer mix(kRate, 1, FramesForFileSize(84530));
    const double total = double(mix.Frames()) / kRate;
    // The dial sweeps across two stations and settles on a third.
    const double stations[3] = {0.28, 0.58, 0.93};
    const double widths[3] = {0.05, 0.05, 0.08};
    CNoise noise(99);
    COnePole band, hiss;
    band.SetLowPass(2600, kRate);
    hiss.SetLowPass(300, kRate);
    double whistle = 0, voice = 0;
    // The programmes are rendered in advance into a buffer of the same length, so that the loop
    // below can read them at the same sample index and only has to fade them in and out.
    CMixBuffer content(kRate, 1, mix.Frames());
    // What each station plays: a hummed chord, a bright bell tune, then the jukebox's own chord.
    for (int k = 0; k < 3; ++k)
        content.AddNote(EVoice::Organ, 0.0, total, 57 + 4 * k, 0.2);
    const int tune[] = {72, 76, 79, 84, 79, 76, 72, 76};
    for (int k = 0; k < 8; ++k)
        content.AddNote(EVoice::Bell, 0.55 + 0.12 * k, 0.1, tune[k], 0.25);
    content.AddNote(EVoice::Bell, 1.45, 0.5, 72, 0.3);
    content.AddNote(EVoice::Bell, 1.45, 0.5, 76, 0.3);
    content.AddNote(EVoice::Bell, 1.45, 0.5, 79, 0.3);
    const std::vector<float> music = content.Finish(1.0f, 0.0);

    for (size_t i = 0; i < mix.Frames(); ++i) {
        const double t = double(i) / kRate;
        // The dial moves quickly at first and slows down, going from 0.05 to 0.97 in 1.55 s and
        // then resting. That is 0.04 past the third station, half its width, so its strength ends
        // at exp(-0.25), about 0.78, and some static remains.
        const double dial = 0.05 + 0.92 * (1 - std::pow(1 - std::min(t / 1.55, 1.0), 1.8));
        double strength = 0, offset = 1;
        int nearest = 0;
        for (int k = 0; k < 3; ++k) {
            const double d = (dial - stations[k]) / widths[k];
            // A bell curve: 1 when the dial is right on the station and about 0.37 one width away.
            // The strongest station wins, and only that one is heard.
            const double s = std::exp(-d * d);
            if (s > strength) {
                strength = s;
                offset = dial - stations[k];
                nearest = k;
            }
        }
        // The beat note between station and receiver: high far off, zero when tuned in.
        const double beat = 40 + 9000 * std::fabs(offset);
        // The cap keeps the whistle well below half the sample rate, where it would fold back as a
        // false tone.
        whistle += 2 * kPi * std::min(beat, 3500.0) / kRate;
        voice += 2 * kPi * (160 + 30 * std::sin(2 * kPi * 3 * t)) / kRate;
        const float n = noise.Next();
        // Mostly dulled noise, plus a little of the hiss that remains once the part below about
        // 300 Hz is taken away.
        const double static_ = band.LowPass(n) * 0.6 + 0.06 * (n - hiss.LowPass(n));
        const double crackle = (n > 0.995f) ? 0.6 : 0.0;
        // The first station is a made-up voice, a sine squared off by tanh and wavering seven
        // times a second; the other two play the music rendered above.
        const double station = nearest == 0 ? 0.35 * std::tanh(3 * std::sin(voice)) *
                                                  (0.6 + 0.4 * std::sin(2 * kPi * 7 * t))
                                            : music[i];
        // s * (1 - s) * 4 peaks at 1 when the strength is one half and is zero at both ends, so
        // the whistle is loudest at the edge of a station.
        const double whistleLevel = 0.22 * strength * (1 - strength) * 4 * 0.6;
        const double v = (1 - 0.85 * strength) * (static_ * 0.55 + crackle) +
                         whistleLevel * std::sin(whistle) + strength * station * 0.9;
        mix.Add(i, float(v * Smooth(t / 0.04)));
    }
    return EncodeWave(mix.Finish(0.65f, 0.12), 1, kRate);
}

QByteArray MakeTavoroSound()
{
    CMixBuffer mix(kRate, 1, FramesForFileSize(286848));
    // One beat at 132 a minute, about 0.45 s. The last chord starts at beat 10 and ends at 13.5,
    // about 6.1 s in, within the 6.5 s the file size allows.
    const double beat = 60.0 / 132.0;
    // Times are in beats. For the chords nMidi is only the base to which a row of shapes is added.
    struct CNote
    {
        double fBeat, fLength;
        int nMidi;
    };
    // A bright rising phrase, an answer over F and G, and a home-coming chord.
    const CNote melody[] = {
        {0, 0.5, 76}, {0.5, 0.5, 79}, {1, 1, 84},   {2, 0.5, 83},   {2.5, 0.5, 81}, {3, 1, 79},
        {4, 0.5, 77}, {4.5, 0.5, 81}, {5, 1, 84},   {6, 0.5, 86},   {6.5, 0.5, 84}, {7, 1, 83},
        {8, 0.5, 84}, {8.5, 0.5, 79}, {9, 0.5, 76}, {9.5, 0.5, 79}, {10, 3.5, 84}};
    for (const CNote& n : melody)
        mix.AddNote(EVoice::Bell, n.fBeat * beat, n.fLength * beat, n.nMidi, 0.42);
    const CNote chords[] = {{0, 4, 60}, {4, 2, 65}, {6, 2, 67}, {8, 2, 60}, {10, 3.5, 60}};
    // Row c belongs to chords[c], so both tables need the same length. Offsets may be negative: -5
    // on base 67 puts a note at 62.
    const int shapes[][3] = {{0, 4, 7}, {0, 4, 9}, {-5, 2, 5}, {0, 4, 7}, {0, 7, 12}};
    for (int c = 0; c < 5; ++c) {
        for (int k = 0; k < 3; ++k)
            mix.AddNote(EVoice::Pad, chords[c].fBeat * beat, chords[c].fLength * beat,
                        chords[c].nMidi + shapes[c][k], 0.1);
    }
    const CNote bass[] = {{0, 1.5, 36}, {2, 1.5, 43}, {4, 1.5, 41},
                          {6, 1.5, 43}, {8, 1.5, 36}, {10, 3.5, 36}};
    for (const CNote& n : bass)
        mix.AddNote(EVoice::Bass, n.fBeat * beat, n.fLength * beat, n.nMidi, 0.4);
    // The steady beat stops before beat 10, leaving the final chord to a single kick and the
    // crash.
    for (int b = 0; b < 10; ++b) {
        if (b % 2 == 0)
            mix.AddDrum(EDrum::Kick, b * beat, 0.55);
        else
            mix.AddDrum(EDrum::Clap, b * beat, 0.3);
        mix.AddDrum(EDrum::Hat, (b + 0.5) * beat, 0.18);
    }
    mix.AddDrum(EDrum::Kick, 10 * beat, 0.6);
    mix.AddDrum(EDrum::Crash, 10 * beat, 0.35);
    // A sparkle up the C chord over the final note.
    const int sparkle[] = {72, 76, 79, 84, 88, 91};
    // Six notes a quarter of a beat apart, from beat 10 to 11.25, so the run is over while the
    // chord still sounds.
    for (int k = 0; k < 6; ++k)
        mix.AddNote(EVoice::Pluck, (10 + 0.25 * k) * beat, 0.2, sparkle[k], 0.18);
    mix.AddRoom(0.25);
    return EncodeWave(mix.Finish(0.8f, 0.6), 1, kRate);
}
