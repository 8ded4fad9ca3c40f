/*
 * Packs pictures into the bytes of a Windows icon file. EncodeIcon encodes all the images first,
 * because the directory at the front needs their sizes and offsets, and then appends them in the
 * same order. EncodeIconImage turns one picture into colour indices and a mask, both cut from the
 * alpha channel at 128. Both functions derive the bit depth from nColours by the same rule, and
 * the two have to stay in step.
 */
#include "tools/assetgen/iconfile.h"

#include "tools/assetgen/bitmapfile.h"
#include "tools/assetgen/littleendian.h"
#include "tools/assetgen/quantize.h"

namespace {

QByteArray EncodeIconImage(const CIconImage& entry)
{
    const QImage image = entry.image.convertToFormat(QImage::Format_ARGB32);
    const int nBits = entry.nColours <= 16 ? 4 : 8;
    const int nTable = 1 << nBits;
    // Index 0 is kept for the transparent area, so the visible colours share the rest.
    const std::vector<QRgb> visible = ChoosePalette({image}, nTable - 1);
    CIndexedImage indexed = MapToPalette(image, visible);
    std::vector<QRgb> palette = visible;
    palette.insert(palette.begin(), qRgb(0, 0, 0));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            uint8_t& index = indexed.pixels[size_t(y) * image.width() + x];
            // Inserting black at the front moved every visible colour up by one, so the indices
            // move too. With 16 colours the palette is asked for 15, and the highest index becomes
            // 14 + 1 = 15, which still fits in 4 bits.
            index = qAlpha(image.pixel(x, y)) >= 128 ? uint8_t(index + 1) : 0;
        }
    }

    const int nColourStride = RowStride(image.width(), nBits);
    const int nMaskStride = RowStride(image.width(), 1);
    const quint32 nImageBytes = quint32(nColourStride + nMaskStride) * image.height();
    QByteArray out = InfoHeader(image.width(), image.height() * 2, nBits, nImageBytes, 0);
    // The table is padded with black to its full size, because readers expect the pixels right
    // behind 16 or 256 entries.
    for (int i = 0; i < nTable; ++i) {
        const QRgb rgb = i < int(palette.size()) ? palette[i] : qRgb(0, 0, 0);
        out.append(char(qBlue(rgb)));
        out.append(char(qGreen(rgb)));
        out.append(char(qRed(rgb)));
        out.append(char(0));
    }
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(nColourStride, '\0');
        // At 4 bits two pixels share a byte, the left one in the high half: indices 3 and 10 give
        // 0x3A.
        for (int x = 0; x < image.width(); ++x) {
            const uint8_t index = indexed.pixels[size_t(y) * image.width() + x];
            if (nBits == 8)
                row[x] = char(index);
            else
                row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out += row;
    }
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(nMaskStride, '\0');
        for (int x = 0; x < image.width(); ++x) {
            // A set bit marks a transparent pixel, and the leftmost pixel takes the highest bit: x
            // = 10 sets 0x20 in byte 1. The threshold has to match the one used for index 0.
            if (qAlpha(image.pixel(x, y)) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out += row;
    }
    return out;
}

} // namespace

QByteArray EncodeIcon(const std::vector<CIconImage>& images)
{
    std::vector<QByteArray> encoded;
    for (const CIconImage& entry : images)
        encoded.push_back(EncodeIconImage(entry));

    QByteArray out;
    Put16(out, 0); // reserved
    Put16(out, 1); // type: icon
    Put16(out, quint16(images.size()));
    // The first image follows the header and directory: with two images, at 6 + 32 = 38.
    quint32 nOffset = 6 + 16 * quint32(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const CIconImage& entry = images[i];
        const int nBits = entry.nColours <= 16 ? 4 : 8;
        // One byte cannot hold 256, so the format writes that size as 0.
        out.append(char(entry.image.width() >= 256 ? 0 : entry.image.width()));
        out.append(char(entry.image.height() >= 256 ? 0 : entry.image.height()));
        out.append(char(nBits == 4 ? 16 : 0)); // colour count; 0 stands for 256
        out.append(char(0));
        Put16(out, 1); // planes
        Put16(out, quint16(nBits));
        Put32(out, quint32(encoded[i].size()));
        Put32(out, nOffset);
        nOffset += quint32(encoded[i].size());
    }
    for (const QByteArray& bytes : encoded)
        out += bytes;
    return out;
}
