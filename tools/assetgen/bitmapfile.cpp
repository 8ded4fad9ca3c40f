#include "tools/assetgen/bitmapfile.h"

#include "tools/assetgen/littleendian.h"

namespace {

QByteArray FileHeader(quint32 nFileSize, quint32 nPixelOffset)
{
    QByteArray out;
    out.append("BM", 2);
    Put32(out, nFileSize);
    Put32(out, 0); // two reserved words
    Put32(out, nPixelOffset);
    return out;
}

} // namespace

int RowStride(int nWidth, int nBitsPerPixel)
{
    return ((nWidth * nBitsPerPixel + 31) / 32) * 4;
}

QByteArray InfoHeader(int nWidth, int nHeight, int nBitsPerPixel, quint32 nImageBytes,
                      int nColoursUsed)
{
    QByteArray out;
    Put32(out, 40);
    Put32(out, quint32(nWidth));
    Put32(out, quint32(nHeight)); // positive: rows stored bottom-up
    Put16(out, 1);                // planes
    Put16(out, quint16(nBitsPerPixel));
    Put32(out, 0); // BI_RGB: no compression
    Put32(out, nImageBytes);
    Put32(out, 2835); // 72 dots per inch, as pixels per metre
    Put32(out, 2835);
    Put32(out, quint32(nColoursUsed));
    Put32(out, 0); // every colour counts
    return out;
}

QByteArray EncodeBitmap8(const CIndexedImage& image)
{
    const int nStride = RowStride(image.nWidth, 8);
    const quint32 nImageBytes = quint32(nStride) * image.nHeight;
    const quint32 nPixelOffset = 14 + 40 + 256 * 4;
    QByteArray out = FileHeader(nPixelOffset + nImageBytes, nPixelOffset);
    out += InfoHeader(image.nWidth, image.nHeight, 8, nImageBytes, 256);
    for (int i = 0; i < 256; ++i) {
        const QRgb rgb = i < int(image.palette.size()) ? image.palette[i] : qRgb(0, 0, 0);
        out.append(char(qBlue(rgb)));
        out.append(char(qGreen(rgb)));
        out.append(char(qRed(rgb)));
        out.append(char(0));
    }
    for (int y = image.nHeight - 1; y >= 0; --y) {
        QByteArray row(nStride, '\0');
        for (int x = 0; x < image.nWidth; ++x)
            row[x] = char(image.pixels[size_t(y) * image.nWidth + x]);
        out += row;
    }
    return out;
}

QByteArray EncodeBitmap24(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int nStride = RowStride(image.width(), 24);
    const quint32 nImageBytes = quint32(nStride) * image.height();
    const quint32 nPixelOffset = 14 + 40;
    QByteArray out = FileHeader(nPixelOffset + nImageBytes, nPixelOffset);
    out += InfoHeader(image.width(), image.height(), 24, nImageBytes, 0);
    for (int y = image.height() - 1; y >= 0; --y) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray row(nStride, '\0');
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = char(qBlue(pixels[x]));
            row[3 * x + 1] = char(qGreen(pixels[x]));
            row[3 * x + 2] = char(qRed(pixels[x]));
        }
        out += row;
    }
    return out;
}
