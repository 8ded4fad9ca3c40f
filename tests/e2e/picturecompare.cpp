// tavoro_e2e_picturecompare: compares two window pictures taken with xwd, one at the screen
// scale 1 and one at a larger scale N, the way a person would look at them: the larger one
// reduced to the smaller one's size must differ from it by less than a limit, on average per
// colour channel (0 to 255). At a whole-number scale the larger picture is N times the size and
// each N x N block is reduced to its mean; at a fractional one (1.5) its edges may round to a
// pixel more or less than N times the size, and it is reduced smoothly.
//     tavoro_e2e_picturecompare SMALL.xwd LARGE.xwd N LIMIT [LARGE-REDUCED.png]
// Prints the difference; exits 0 when it is below the limit, 1 when not, 2 on unreadable input.
// Reads the true-colour ZPixmap pictures that xwd takes of a 24- or 32-bit X screen.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

QImage ReadXwd(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 100)
        return QImage();
    auto field = [&bytes](int index) {
        return qFromBigEndian<quint32>(bytes.constData() + 4 * index);
    };
    const quint32 headerSize = field(0), format = field(2), width = field(4), height = field(5),
                  byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12),
                  colours = field(19);
    const qint64 pixels = qint64(headerSize) + 12 * qint64(colours);
    // ZPixmap (2), 32 bits a pixel, within the file.
    if (format != 2 || bitsPerPixel != 32 || width == 0 || height == 0 || width > 16384 ||
        height > 16384 || pixels + qint64(bytesPerLine) * height > bytes.size())
        return QImage();
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (int y = 0; y < int(height); ++y) {
        const char* row = bytes.constData() + pixels + qint64(bytesPerLine) * y;
        for (int x = 0; x < int(width); ++x) {
            const quint32 value = byteOrder == 0 ? qFromLittleEndian<quint32>(row + 4 * x)
                                                 : qFromBigEndian<quint32>(row + 4 * x);
            image.setPixel(x, y, 0xff000000u | (value & 0xffffffu));
        }
    }
    return image;
}

QImage Reduce(const QImage& large, int scale, QSize size)
{
    QImage reduced(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    const QRgb p = large.pixel(x * scale + dx, y * scale + dy);
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
            }
            const int n = scale * scale;
            reduced.setPixel(x, y, qRgb(r / n, g / n, b / n));
        }
    }
    return reduced;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s SMALL.xwd LARGE.xwd SCALE LIMIT [LARGE-REDUCED.png]\n",
                     argv[0]);
        return 2;
    }
    const QImage small = ReadXwd(QString::fromLocal8Bit(argv[1]));
    const QImage large = ReadXwd(QString::fromLocal8Bit(argv[2]));
    const double scale = std::atof(argv[3]);
    const double limit = std::atof(argv[4]);
    if (small.isNull() || large.isNull() || !(scale >= 1)) {
        std::fprintf(stderr, "picturecompare: unreadable picture or scale\n");
        return 2;
    }
    const bool bWholeScale = scale == std::floor(scale);
    const QSizeF expected = QSizeF(small.size()) * scale;
    if (std::abs(large.width() - expected.width()) >= (bWholeScale ? 0.5 : 1) ||
        std::abs(large.height() - expected.height()) >= (bWholeScale ? 0.5 : 1)) {
        std::printf("sizes differ: %dx%d at scale %g is not %dx%d\n", small.width(), small.height(),
                    scale, large.width(), large.height());
        return 1;
    }
    const QImage reduced =
        bWholeScale ? Reduce(large, int(scale), small.size())
                    : large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (argc > 5)
        reduced.save(QString::fromLocal8Bit(argv[5]));
    double sum = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const QRgb p = small.pixel(x, y), q = reduced.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    const double mean = sum / (3.0 * small.width() * small.height());
    std::printf("mean difference %.2f (limit %.2f)\n", mean, limit);
    return mean < limit ? 0 : 1;
}
