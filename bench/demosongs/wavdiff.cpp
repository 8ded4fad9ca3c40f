// Compares two 16-bit PCM WAVE files sample by sample: prints the largest difference in steps
// of a sample and the difference's level against the signal, and exits 1 when the formats or
// lengths differ or the largest difference exceeds the allowed number of steps.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The samples stay in file order, channels interleaved; nChannels is 0 until a format chunk has
// been read.
struct CWave
{
    uint16_t nChannels = 0;
    uint32_t nRate = 0;
    std::vector<int16_t> samples;
};

// Little-endian, lowest byte first. Each byte goes through uint8_t, since a negative char would
// otherwise spread its sign over the higher bits. The caller makes sure that four bytes are there.
uint32_t Read32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t Read16(const std::string& b, size_t at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// Reads the whole file into memory, then walks its chunks from byte 12, just past the RIFF header.
// Chunks other than "fmt " and "data" are stepped over by their size.
bool ReadWave(const char* szPath, CWave& wave)
{
    std::ifstream in(szPath, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = Read32(b, at + 4);
        const size_t body = at + 8;
        // A chunk that claims more bytes than the file holds fails the file; the reads of its body
        // below rely on this.
        if (body + size > b.size())
            return false;
        if (id == "fmt ") {
            // Format tag 1 is plain PCM, and the bits per sample stand 14 bytes into the chunk,
            // hence the minimum of 16.
            if (size < 16 || Read16(b, body) != 1 || Read16(b, body + 14) != 16)
                return false;
            wave.nChannels = Read16(b, body + 2);
            wave.nRate = Read32(b, body + 4);
        } else if (id == "data") {
            wave.samples.resize(size / 2);
            for (size_t i = 0; i < wave.samples.size(); ++i)
                wave.samples[i] = int16_t(Read16(b, body + 2 * i));
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: a body at 20 of
        // 5 bytes puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return wave.nChannels != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: wavdiff A.wav B.wav MAX_STEPS\n");
        return 2;
    }
    CWave a, b;
    if (!ReadWave(argv[1], a) || !ReadWave(argv[2], b)) {
        std::fprintf(stderr, "wavdiff: not a 16-bit PCM WAVE file\n");
        return 1;
    }
    if (a.nChannels != b.nChannels || a.nRate != b.nRate || a.samples.size() != b.samples.size()) {
        std::printf("formats or lengths differ\n");
        return 1;
    }
    int worst = 0;
    double signal = 0, noise = 0;
    size_t nDiffering = 0;
    for (size_t i = 0; i < a.samples.size(); ++i) {
        // Widened to int because the difference can reach 65535 (32767 against -32768), too much
        // for 16 bits.
        const int d = std::abs(int(a.samples[i]) - int(b.samples[i]));
        worst = std::max(worst, d);
        nDiffering += d != 0;
        signal += double(a.samples[i]) * a.samples[i];
        noise += double(d) * d;
    }
    // Both sums are of squares, so the factor is 10: noise at a hundredth of the signal gives -20
    // dB. Equal files skip the division, which for two silent ones would be 0 / 0.
    const double level = noise > 0 ? 10 * std::log10(noise / signal) : -INFINITY;
    std::printf("largest difference %d steps, %zu of %zu samples differ, difference at %.1f dB\n",
                worst, nDiffering, a.samples.size(), level);
    return worst <= std::atoi(argv[3]) ? 0 : 1;
}
