/*
 * Reduces true-colour images to a small palette and maps their pixels to palette indices. The
 * visible pixels are first tallied by colour; if there are more colours than allowed, a median cut
 * splits them into boxes, whose mean colours become the palette, and a few passes then shift the
 * entries towards the colours they stand for. Mapping is a separate step, so several images can
 * share one palette. Pixels with an alpha below 128 have no say in the palette, and the others
 * count as opaque.
 */
#include "tools/assetgen/quantize.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace {

// One distinct opaque colour and the number of pixels that have it.
struct CColourCount
{
    QRgb rgb;
    double fWeight;
};

int Channel(QRgb rgb, int nAxis)
{
    return nAxis == 0 ? qRed(rgb) : nAxis == 1 ? qGreen(rgb) : qBlue(rgb);
}

// Green differences show most, blue least: weigh the distance like the eye does.
int Distance(QRgb a, QRgb b)
{
    // The result is a squared distance, good for comparing. Its largest value is 9 * 255 * 255 =
    // 585225, well within an int, and it is 0 only for equal colours, as alpha is left out.
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// A half-open range of the shared colour list. The boxes of a median cut divide that list without
// gaps or overlaps, so sorting inside one does not disturb the others.
struct CBox
{
    size_t nBegin;
    size_t nEnd;
    double fError; // weighted squared spread around the box's mean
    int nAxis;     // channel with the widest weighted spread
};

// The range must not be empty, because the sums are divided by its total weight.
CBox MeasureBox(const std::vector<CColourCount>& colours, size_t nBegin, size_t nEnd)
{
    std::array<double, 3> sum{}, sumSq{};
    double fTotal = 0;
    for (size_t i = nBegin; i < nEnd; ++i) {
        for (int c = 0; c < 3; ++c) {
            const double v = Channel(colours[i].rgb, c);
            sum[c] += v * colours[i].fWeight;
            sumSq[c] += v * v * colours[i].fWeight;
        }
        fTotal += colours[i].fWeight;
    }
    CBox box{nBegin, nEnd, 0.0, 0};
    double fWidest = -1;
    for (int c = 0; c < 3; ++c) {
        // Equals the weighted sum of squared distances from the mean, without a second pass.
        // Values 10 (weight 1) and 20 (weight 3) give 1300 - 70 * 70 / 4 = 75.
        const double fVar = sumSq[c] - sum[c] * sum[c] / fTotal;
        box.fError += fVar;
        if (fVar > fWidest) {
            fWidest = fVar;
            box.nAxis = c;
        }
    }
    return box;
}

QRgb MeanColour(const std::vector<CColourCount>& colours, size_t nBegin, size_t nEnd)
{
    double r = 0, g = 0, b = 0, w = 0;
    for (size_t i = nBegin; i < nEnd; ++i) {
        r += qRed(colours[i].rgb) * colours[i].fWeight;
        g += qGreen(colours[i].rgb) * colours[i].fWeight;
        b += qBlue(colours[i].rgb) * colours[i].fWeight;
        w += colours[i].fWeight;
    }
    // Adding 0.5 rounds to the nearest whole value, where the cast alone would cut off. As above,
    // the range must hold at least one colour.
    return qRgb(int(r / w + 0.5), int(g / w + 0.5), int(b / w + 0.5));
}

std::vector<CColourCount> CountColours(const std::vector<QImage>& images)
{
    std::map<QRgb, double> counts;
    for (const QImage& source : images) {
        // In this format a row can be read as QRgb values, with colours not multiplied by alpha.
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Alpha is set to full before counting, so pixels that differ in nothing but alpha
                // share one entry. The map is ordered, which makes the resulting list the same on
                // every run.
                if (qAlpha(row[x]) >= 128)
                    counts[row[x] | 0xff000000u] += 1.0;
            }
        }
    }
    std::vector<CColourCount> colours;
    colours.reserve(counts.size());
    for (const auto& [rgb, n] : counts)
        colours.push_back({rgb, n});
    return colours;
}

// Takes the list by value because it reorders it. Returns fewer than nColours entries if every box
// is down to a single colour.
std::vector<QRgb> MedianCut(std::vector<CColourCount> colours, int nColours)
{
    std::vector<CBox> boxes{MeasureBox(colours, 0, colours.size())};
    while (int(boxes.size()) < nColours) {
        int nPick = -1;
        for (int i = 0; i < int(boxes.size()); ++i) {
            // A box with one colour cannot be split.
            if (boxes[i].nEnd - boxes[i].nBegin < 2)
                continue;
            if (nPick < 0 || boxes[i].fError > boxes[nPick].fError)
                nPick = i;
        }
        if (nPick < 0)
            break;
        // A copy, since the slot is overwritten below and push_back may move the vector's
        // contents.
        const CBox box = boxes[nPick];
        const int nAxis = box.nAxis;
        std::stable_sort(colours.begin() + box.nBegin, colours.begin() + box.nEnd,
                         [nAxis](const CColourCount& a, const CColourCount& b) {
                             return Channel(a.rgb, nAxis) < Channel(b.rgb, nAxis);
                         });
        double fTotal = 0;
        for (size_t i = box.nBegin; i < box.nEnd; ++i)
            fTotal += colours[i].fWeight;
        double fRunning = 0;
        size_t nSplit = box.nBegin + 1;
        // Cuts after the colour at which the running weight reaches half. Stopping one short of
        // the end leaves at least one colour for the second box: weights 5, 1, 1, 1 split after
        // the first, and 1, 1, 1, 5 before the last.
        for (size_t i = box.nBegin; i < box.nEnd - 1; ++i) {
            fRunning += colours[i].fWeight;
            nSplit = i + 1;
            if (fRunning >= fTotal / 2)
                break;
        }
        boxes[nPick] = MeasureBox(colours, box.nBegin, nSplit);
        boxes.push_back(MeasureBox(colours, nSplit, box.nEnd));
    }
    std::vector<QRgb> palette;
    for (const CBox& box : boxes)
        palette.push_back(MeanColour(colours, box.nBegin, box.nEnd));
    return palette;
}

// The palette must not be empty. On a tie the lower index wins, and an exact match ends the search
// early.
size_t Nearest(const std::vector<QRgb>& palette, QRgb rgb)
{
    size_t nBest = 0;
    int nBestDistance = Distance(palette[0], rgb);
    for (size_t i = 1; i < palette.size() && nBestDistance > 0; ++i) {
        const int d = Distance(palette[i], rgb);
        if (d < nBestDistance) {
            nBestDistance = d;
            nBest = i;
        }
    }
    return nBest;
}

// Moves each table entry to the mean of the colours nearest to it: evens out the median cut.
void Refine(const std::vector<CColourCount>& colours, std::vector<QRgb>& palette, int nPasses)
{
    for (int pass = 0; pass < nPasses; ++pass) {
        // Each entry collects weighted red, green and blue sums and the total weight. The palette
        // changes after all colours are assigned, so a pass works against one fixed table.
        std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const CColourCount& c : colours) {
            auto& s = sums[Nearest(palette, c.rgb)];
            s[0] += qRed(c.rgb) * c.fWeight;
            s[1] += qGreen(c.rgb) * c.fWeight;
            s[2] += qBlue(c.rgb) * c.fWeight;
            s[3] += c.fWeight;
        }
        for (size_t i = 0; i < palette.size(); ++i) {
            // An entry that attracted no colour keeps its value, which also avoids dividing by
            // zero.
            if (sums[i][3] > 0)
                palette[i] =
                    qRgb(int(sums[i][0] / sums[i][3] + 0.5), int(sums[i][1] / sums[i][3] + 0.5),
                         int(sums[i][2] / sums[i][3] + 0.5));
        }
    }
}

} // namespace

// The palette may be shorter than nColours but is never empty: images without visible pixels give
// a single black entry, which the nearest-colour search relies on. If the colours already fit,
// they are returned unchanged.
std::vector<QRgb> ChoosePalette(const std::vector<QImage>& images, int nColours)
{
    const std::vector<CColourCount> colours = CountColours(images);
    if (colours.empty())
        return {qRgb(0, 0, 0)};
    if (int(colours.size()) <= nColours) {
        std::vector<QRgb> exact;
        for (const CColourCount& c : colours)
            exact.push_back(c.rgb);
        return exact;
    }
    std::vector<QRgb> palette = MedianCut(colours, nColours);
    Refine(colours, palette, 4);
    return palette;
}

// The palette needs at least one entry if any pixel is visible, and at most 256, because indices
// are stored in a byte and number 256 would wrap to 0.
CIndexedImage MapToPalette(const QImage& source, const std::vector<QRgb>& palette)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    CIndexedImage result;
    result.nWidth = image.width();
    result.nHeight = image.height();
    result.palette = palette;
    // Widening to size_t before multiplying keeps the product from overflowing an int. Pixels are
    // stored row by row without padding.
    result.pixels.resize(size_t(image.width()) * image.height());
    std::unordered_map<QRgb, uint8_t> cache;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Pixels below the alpha limit keep index 0, which is an ordinary palette entry too,
            // so the index does not tell them apart.
            uint8_t index = 0;
            if (qAlpha(row[x]) >= 128) {
                const QRgb rgb = row[x] | 0xff000000u;
                // Remembers the answer for each colour, so the palette is searched once per
                // distinct colour and not once per pixel.
                const auto it = cache.find(rgb);
                if (it != cache.end()) {
                    index = it->second;
                } else {
                    index = uint8_t(Nearest(palette, rgb));
                    cache.emplace(rgb, index);
                }
            }
            result.pixels[size_t(y) * image.width() + x] = index;
        }
    }
    return result;
}

// The palette fits this one image. For a palette shared by several, choose it from all of them and
// then map each.
CIndexedImage QuantizeImage(const QImage& image, int nColours)
{
    return MapToPalette(image, ChoosePalette({image}, nColours));
}
