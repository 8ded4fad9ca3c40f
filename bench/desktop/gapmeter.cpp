// Finds the changes between two songs in a recording of what reached the sound card: the
// songs are steady tones of two frequencies, high enough that no interface sound reaches them,
// and each is tracked by its own frequency, so a sound playing across the change does not hide
// the gap. Prints the gap of every change, in milliseconds, one a line.
//   tavoro_gapmeter RECORDING.raw RATE FREQ_A FREQ_B
// The recording is mono, signed 16-bit little-endian samples.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBlockMs = 2.0;

// Power of one frequency in each block (Goertzel).
std::vector<double> TonePower(const std::vector<int16_t>& samples, int rate, double freq)
{
    const size_t block = size_t(rate * kBlockMs / 1000.0);
    const double coeff = 2.0 * std::cos(2.0 * kPi * freq / rate);
    std::vector<double> power;
    for (size_t at = 0; at + block <= samples.size(); at += block) {
        double s1 = 0, s2 = 0;
        for (size_t i = at; i < at + block; ++i) {
            const double s0 = samples[i] / 32768.0 + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        power.push_back(s1 * s1 + s2 * s2 - coeff * s1 * s2);
    }
    return power;
}

// The tone's steady level: the power most blocks where it plays reach. A short loud click that
// happens to hold the frequency must not set the scale, so this is the 75th percentile, not
// the peak (each tone plays for about half of the recording).
double SteadyLevel(std::vector<double> power)
{
    if (power.empty())
        return 0;
    const auto at = power.begin() + std::ptrdiff_t(power.size() * 3 / 4);
    std::nth_element(power.begin(), at, power.end());
    return *at;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: tavoro_gapmeter RECORDING.raw RATE FREQ_A FREQ_B\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<int16_t> samples;
    int16_t sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
        samples.push_back(sample);
    const int rate = std::atoi(argv[2]);
    const std::vector<double> a = TonePower(samples, rate, std::atof(argv[3]));
    const std::vector<double> b = TonePower(samples, rate, std::atof(argv[4]));
    // A tone sounds in a block when it reaches a tenth of its steady level (-10 dB) and is
    // clearly louder than the other tone there (a click holds both alike)...
    const double levelA = SteadyLevel(a) * 0.1, levelB = SteadyLevel(b) * 0.1;

    // ...and it counts only where it holds for 20 ms: a resampled interface sound can reach the
    // tones' frequencies for a moment, a song never stops for less.
    const size_t nHold = size_t(20 / kBlockMs);
    std::vector<int> who(a.size(), -1); // 0 for a, 1 for b
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] > levelA && a[i] > 4 * b[i])
            who[i] = 0;
        else if (b[i] > levelB && b[i] > 4 * a[i])
            who[i] = 1;
    }
    for (size_t i = 0; i < who.size();) {
        size_t end = i;
        while (end < who.size() && who[end] == who[i])
            ++end;
        if (end - i < nHold)
            std::fill(who.begin() + std::ptrdiff_t(i), who.begin() + std::ptrdiff_t(end), -1);
        i = end;
    }

    // A change is the last block of one tone followed, after blocks where neither sounds, by
    // the first block of the other.
    int current = -1;
    size_t lastOn = 0;
    for (size_t i = 0; i < who.size(); ++i) {
        if (who[i] < 0)
            continue;
        if (current >= 0 && who[i] != current)
            std::printf("%.1f\n", double(i - lastOn - 1) * kBlockMs);
        current = who[i];
        lastOn = i;
    }
    return 0;
}
