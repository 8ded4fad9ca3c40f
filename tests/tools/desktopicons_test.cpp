// The desktop icons under resources/desktop/hicolor: one PNG per hicolor size, and one at twice
// the scale in the size's "@2" folder (twice as many pixels each way), drawn with a
// transparent background, and still what the asset generator draws today, so a change of the
// icon art cannot ship with stale committed icons.
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace {

const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// An icon of the theme: its size and its scale (1, or 2 for the "NxN@2" folder).
struct CIcon
{
    int nSize;
    int nScale;
    int Pixels() const { return nSize * nScale; }
};

// Test listings name an icon by its size and scale.
void PrintTo(const CIcon& icon, std::ostream* out)
{
    *out << icon.nSize << " px at scale " << icon.nScale;
}

std::vector<CIcon> AllIcons()
{
    std::vector<CIcon> icons;
    for (const int size : kSizes) {
        icons.push_back({size, 1});
        icons.push_back({size, 2});
    }
    return icons;
}

QString IconPath(const QString& themeFolder, const CIcon& icon)
{
    return QStringLiteral("%1/%2x%2%3/apps/com.quorvel.TavoroJukebox.png")
        .arg(themeFolder)
        .arg(icon.nSize)
        .arg(icon.nScale == 1 ? QString() : QStringLiteral("@2"));
}

QString CommittedThemeFolder()
{
    return QStringLiteral(TAVORO_SOURCE_DIR "/resources/desktop/hicolor");
}

// The largest difference of any channel of any pixel between two images of the same size.
int LargestDifference(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

class DesktopIcon : public ::testing::TestWithParam<CIcon>
{
};

TEST_P(DesktopIcon, IsASquarePngWithATransparentBackground)
{
    const int size = GetParam().Pixels();
    QImageReader reader(IconPath(CommittedThemeFolder(), GetParam()));
    EXPECT_EQ(reader.format(), QByteArray("png")) << qPrintable(reader.fileName());
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << qPrintable(reader.errorString());
    EXPECT_EQ(image.size(), QSize(size, size));
    ASSERT_TRUE(image.hasAlphaChannel());
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << "corner " << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << "the middle is drawn";
}

INSTANTIATE_TEST_SUITE_P(Hicolor, DesktopIcon, ::testing::ValuesIn(AllIcons()),
                         [](const ::testing::TestParamInfo<CIcon>& info) {
                             return "Size" + std::to_string(info.param.nSize) +
                                    (info.param.nScale == 1 ? "" : "At2");
                         });

TEST(DesktopIcons, CommittedFilesAreExactlyTheGeneratorsOutput)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess generator;
    generator.start(QStringLiteral(TAVORO_ASSETGEN),
                    {QStringLiteral("--desktop-icons"), folder.path()});
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().constData();

    auto filesUnder = [](const QString& root) {
        QSet<QString> files;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.insert(QDir(root).relativeFilePath(it.next()));
        return files;
    };
    EXPECT_EQ(filesUnder(CommittedThemeFolder()), filesUnder(folder.path()));

    for (const CIcon& icon : AllIcons()) {
        const int size = icon.Pixels();
        const QImage fresh(IconPath(folder.path(), icon));
        const QImage committed(IconPath(CommittedThemeFolder(), icon));
        ASSERT_EQ(fresh.size(), QSize(size, size));
        ASSERT_EQ(committed.size(), fresh.size()) << size;
        // Antialiasing may round a level differently on another processor's drawing code;
        // a changed drawing differs by far more.
        EXPECT_LE(LargestDifference(fresh, committed), 2)
            << "the committed " << size << " px icon is not what the generator draws: run "
            << "tavoro-assetgen --desktop-icons resources/desktop/hicolor";
    }
}

} // namespace
