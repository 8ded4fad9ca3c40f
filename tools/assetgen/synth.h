#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A tiny offline synthesiser for the interface sounds and the demo songs. Everything is
// computed from fixed seeds, so the same build writes the same samples.

constexpr double kPi = 3.14159265358979323846;

double MidiToHz(double midi);

// White noise from a fixed seed (xorshift), in [-1, 1].
class CNoise final
{
public:
    explicit CNoise(uint32_t seed) : m_nState(seed ? seed : 1u) {}
    float Next();

private:
    uint32_t m_nState;
};

// One-pole filters, enough to colour noise and tame bright tones.
class COnePole final
{
public:
    void SetLowPass(double fCutoffHz, int nSampleRate);
    float LowPass(float x);
    float HighPass(float x) { return x - LowPass(x); }

private:
    double m_fCoeff = 1.0;
    double m_fState = 0.0;
};

enum class EVoice
{
    Bell,  // FM bell / electric piano: bright attack, long soft decay
    Lead,  // rounded square with a late vibrato, for melodies
    Pluck, // plucked string-like tone for arpeggios
    Bass,  // round bass with a little bite
    Pad,   // slow soft chord tone from detuned partials
    Organ, // steady drawbar-like tone
};

enum class EDrum
{
    Kick,
    Snare,
    Hat,
    OpenHat,
    Clap,
    Crash
};

// A mixing buffer of interleaved frames.
class CMixBuffer final
{
public:
    CMixBuffer(int nSampleRate, int nChannels, size_t nFrames);

    size_t Frames() const { return m_nFrames; }

    // Adds a note; fPan from -1 (left) to 1 (right), ignored for mono.
    void AddNote(EVoice voice, double fStartSec, double fLengthSec, double fMidi, double fGain,
                 double fPan = 0.0);
    void AddDrum(EDrum drum, double fStartSec, double fGain, double fPan = 0.0);
    // Adds one sample value to a frame, panned.
    void Add(size_t nFrame, float fValue, double fPan = 0.0);

    // A short stereo echo and a small room, added in place.
    void AddEcho(double fDelaySec, double fFeedback, double fMix);
    void AddRoom(double fMix);

    // Scales to the given peak, fades the last fFadeSec out, returns interleaved samples.
    std::vector<float> Finish(float fPeak, double fFadeSec);

private:
    // Left and right gains of a pan position, computed once per note.
    struct CPanGains
    {
        double fLeft, fRight;
    };
    CPanGains PanGains(double fPan) const;
    // Adds one sample value to a frame inside the buffer.
    void Add(size_t nFrame, float fValue, const CPanGains& gains);

    int m_nSampleRate;
    int m_nChannels;
    size_t m_nFrames;
    std::vector<float> m_samples;
    uint32_t m_nNoiseSeed = 12345;
};
