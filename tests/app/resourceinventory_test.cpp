// The whole resource inventory, read back from the resources compiled into this executable:
// every picture's name, size and stored format, every sound's header and exact length, and the
// icon's five images. A file dropped by the linker fails every row here.
#include "app/resourcelookup.h"
#include "player/soundbank.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A resource that can't be opened gives an empty array, the same as an empty one, so callers check
// the size before reading fields.
QByteArray ReadResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Neither this nor the two readers below check bounds: the caller must know that the whole field
// lies inside the bytes.
quint16 U16(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 U32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Signed, because a bitmap's height may be negative, which marks rows stored from the top down.
qint32 I32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// What one stored bitmap must look like. The list of these drives the file checks, the exact
// listing of names and the listing of the drawings at twice the size.
struct CPicture
{
    std::string szName; // as the windows ask for it; the resource itself is upper case
    int nWidth;
    int nHeight;
    int nBits;
};

// Test listings name a picture by its name rather than by its bytes.
void PrintTo(const CPicture& picture, std::ostream* out)
{
    *out << picture.szName;
}

// Every skin set: caption, size, and the depths of its U, D, F and X pictures.
struct CSkinSet
{
    // Joined with a letter of kLetters it gives a picture's name, so "About" stands for AboutU,
    // AboutD, AboutF and AboutX.
    const char* szCaption;
    int nWidth;
    int nHeight;
    int nBits[4];
};

// The depth may differ within a set: AddeX has 8 bits where the other three Adde pictures have 24,
// and Cancel is the other way round.
const CSkinSet kSkinSets[] = {
    {"About", 131, 40, {24, 24, 24, 24}},  {"Adde", 131, 40, {24, 24, 24, 8}},
    {"Cancel", 131, 40, {8, 8, 8, 24}},    {"Delete", 131, 40, {8, 8, 8, 8}},
    {"Down", 195, 23, {8, 8, 8, 8}},       {"Help", 131, 40, {24, 24, 24, 24}},
    {"Load", 131, 40, {8, 8, 8, 8}},       {"OK", 131, 40, {24, 24, 24, 24}},
    {"PlayList", 131, 40, {8, 8, 8, 8}},   {"PlayNext", 131, 40, {24, 24, 24, 24}},
    {"Save", 131, 40, {8, 8, 8, 8}},       {"TurnOff", 131, 40, {24, 24, 24, 24}},
    {"TurnOn", 131, 40, {24, 24, 24, 24}}, {"Up", 195, 23, {8, 8, 8, 8}},
};

// The web link has an up picture, and a focused one so that the keyboard's place shows on it.
const CPicture kOtherPictures[] = {
    {"WebLinkU", 131, 15, 8}, {"WebLinkF", 131, 15, 8}, {"247", 160, 299, 8},
    {"On1", 160, 299, 8},     {"On2", 160, 299, 8},     {"On3", 160, 299, 8},
    {"On4", 160, 299, 8},     {"OffMale", 160, 299, 8}, {"On2Male", 160, 299, 8},
    {"On3Male", 160, 299, 8}, {"On4Male", 160, 299, 8}, {"On5Male", 160, 299, 8},
    {"202", 320, 240, 8},     {"210", 83, 144, 8},      {"249", 102, 36, 8},
    {"326", 76, 68, 8},       {"212", 90, 70, 24},
};

// The position of a letter here is the index into nBits, so the two orders must stay the same.
const char* const kLetters = "UDFX";

// Fourteen skin sets of four pictures and seventeen others make 73 entries. A picture added to
// either table is covered by every test that calls this.
std::vector<CPicture> AllPictures()
{
    std::vector<CPicture> pictures;
    for (const CSkinSet& set : kSkinSets) {
        for (int k = 0; k < 4; ++k)
            pictures.push_back(
                {std::string(set.szCaption) + kLetters[k], set.nWidth, set.nHeight, set.nBits[k]});
    }
    for (const CPicture& picture : kOtherPictures)
        pictures.push_back(picture);
    return pictures;
}

// Makes each picture a test of its own, so one bad file fails under its own name and doesn't hide
// the others.
class PictureInventory : public ::testing::TestWithParam<CPicture>
{
};

TEST_P(PictureInventory, StoredAsUncompressedBottomUpBitmapOfListedSizeAndDepth)
{
    const CPicture& picture = GetParam();
    // Resource paths are case-sensitive, so the name is put in capitals: On1 is read from
    // :/res/ON1.bmp.
    const QString path = QStringLiteral(":/res/") +
                         QString::fromStdString(picture.szName).toUpper() + QStringLiteral(".bmp");
    const QByteArray bytes = ReadResource(path);
    // 54 is the 14-byte file header plus the 40-byte information header. Stopping here keeps the
    // field reads below inside the data.
    ASSERT_GT(bytes.size(), 54) << qPrintable(path) << " is missing";

    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(bytes, 2), quint32(bytes.size())) << "file size field";
    EXPECT_EQ(U32(bytes, 14), 40u) << "information header size";
    EXPECT_EQ(I32(bytes, 18), picture.nWidth);
    EXPECT_EQ(I32(bytes, 22), picture.nHeight) << "a positive height means bottom-up rows";
    EXPECT_EQ(U16(bytes, 26), 1u) << "planes";
    EXPECT_EQ(U16(bytes, 28), quint16(picture.nBits));
    EXPECT_EQ(U32(bytes, 30), 0u) << "BI_RGB, no compression";

    // Bytes in one row, rounded up to a multiple of 4. At 131 pixels and 24 bits, 3144 bits become
    // 99 words or 396 bytes, of which 393 hold pixels; at 8 bits the row takes 132.
    const int stride = ((picture.nWidth * picture.nBits + 31) / 32) * 4;
    const int tableEntries = picture.nBits == 8 ? 256 : 0;
    if (picture.nBits == 8) {
        // In this field 0 stands for the full number of colours the depth allows, which is 256 at
        // 8 bits.
        const quint32 used = U32(bytes, 46);
        EXPECT_TRUE(used == 0 || used == 256) << "8-bit pictures carry a 256-entry table";
    }
    // The pixels follow the headers and the colour table of 4 bytes an entry: they start at 1078
    // in an 8-bit picture and at 54 in a 24-bit one.
    const quint32 pixelOffset = 14 + 40 + 4 * tableEntries;
    EXPECT_EQ(U32(bytes, 10), pixelOffset);
    // For AboutU that is 54 + 396 * 40 = 15894 bytes, so neither missing rows nor trailing bytes
    // pass.
    EXPECT_EQ(bytes.size(), int(pixelOffset) + stride * picture.nHeight)
        << "rows padded to a multiple of 4 bytes";

    // The lookup the windows use finds it whatever the letter case, at the same size.
    const QPixmap pixmap = LoadBitmapResource(QString::fromStdString(picture.szName));
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), QSize(picture.nWidth, picture.nHeight));
}

// googletest takes only letters, digits and underscores in a test's name and wants each name once,
// so the picture names must keep to that.
std::string PictureName(const ::testing::TestParamInfo<CPicture>& info)
{
    return info.param.szName;
}

INSTANTIATE_TEST_SUITE_P(Resources, PictureInventory, ::testing::ValuesIn(AllPictures()),
                         PictureName);

TEST(ResourceInventory, HoldsExactlyTheListedPicturesAndNoLocalizedSplash)
{
    // Comparing whole sets fails both for a listed picture that is absent and for a stored one
    // that nobody listed.
    QSet<QString> expected;
    for (const CPicture& picture : AllPictures())
        expected.insert(QString::fromStdString(picture.szName).toUpper() + QStringLiteral(".bmp"));
    QSet<QString> present;
    for (const QString& name : QDir(QStringLiteral(":/res")).entryList({QStringLiteral("*.bmp")}))
        present.insert(name);
    EXPECT_EQ(present, expected);
    EXPECT_TRUE(LoadBitmapResource(QStringLiteral("SPLASH-GERMAN")).isNull());
}

// The message boxes' icons: a picture of 32 pixels on a transparent ground, and its drawing at
// twice the size beside it.
const char* const kMessageIcons[] = {"message-information", "message-warning", "message-error"};

TEST(ResourceInventory, MessageIconsAreTransparentPicturesAtBothScales)
{
    for (const char* szName : kMessageIcons) {
        for (const int nScale : {1, 2}) {
            const QString path =
                QStringLiteral(":/res/%1%2.png")
                    .arg(QLatin1String(szName), nScale == 2 ? QStringLiteral("@2x") : QString());
            QImageReader reader(path, "png");
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << qPrintable(path) << " is missing";
            EXPECT_EQ(image.size(), QSize(32, 32) * nScale) << qPrintable(path);
            ASSERT_TRUE(image.hasAlphaChannel()) << qPrintable(path);
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0)
                << qPrintable(path) << ": the corners are clear";
            EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, 0)), 0) << qPrintable(path);
            // The point lies half way across and three quarters down, which is (16, 24) in the
            // small picture and (32, 48) in the large one, so both scales are probed at the same
            // place.
            EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() * 3 / 4)), 255)
                << qPrintable(path) << ": the sign is drawn";
        }
    }
}

// Every PNG file of the resources is listed: a bitmap's drawing at twice the scale, the window
// icon's images for twice the scale, or a message box's icon at one of its scales.
TEST(ResourceInventory, HoldsExactlyTheListedPngFiles)
{
    // The two icon images, one drawing for each of the 73 bitmaps and two files for each of the
    // three message icons make 81 names.
    QSet<QString> expected{QStringLiteral("128-64.png"), QStringLiteral("128-96.png")};
    for (const CPicture& picture : AllPictures())
        expected.insert(QString::fromStdString(picture.szName).toUpper() +
                        QStringLiteral("@2x.png"));
    for (const char* szName : kMessageIcons) {
        expected.insert(QLatin1String(szName) + QStringLiteral(".png"));
        expected.insert(QLatin1String(szName) + QStringLiteral("@2x.png"));
    }
    QSet<QString> present;
    for (const QString& name : QDir(QStringLiteral(":/res")).entryList({QStringLiteral("*.png")}))
        present.insert(name);
    EXPECT_EQ(present, expected);
}

TEST(ResourceInventory, EverySkinStateLooksDifferentFromTheOthers)
{
    for (const CSkinSet& set : kSkinSets) {
        QImage faces[4];
        // All four are brought to one format, because QImage treats images of different formats as
        // unequal and the check would then pass without comparing colours. Pictures that fail to
        // load become equal null images, so they fail here too.
        for (int k = 0; k < 4; ++k)
            faces[k] = LoadBitmapResource(QString::fromLatin1(set.szCaption) + kLetters[k])
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
        // Starting b after a compares each pair once, six pairs to a set, and never a picture with
        // itself.
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b)
                EXPECT_NE(faces[a], faces[b]) << set.szCaption << kLetters[a] << " looks like "
                                              << set.szCaption << kLetters[b];
        }
    }
}

TEST(ResourceInventory, DancerFramesAreAllDifferentPictures)
{
    // All ten are listed at 160 by 299 pixels and 8 bits, so only their content can tell them
    // apart.
    const char* const frames[] = {"247",     "On1",     "On2",     "On3",     "On4",
                                  "OffMale", "On2Male", "On3Male", "On4Male", "On5Male"};
    for (size_t a = 0; a < std::size(frames); ++a) {
        for (size_t b = a + 1; b < std::size(frames); ++b)
            EXPECT_NE(LoadBitmapResource(QString::fromLatin1(frames[a])).toImage(),
                      LoadBitmapResource(QString::fromLatin1(frames[b])).toImage())
                << frames[a] << " and " << frames[b];
    }
}

// A sound's name in the player's table and the length of its whole wave file, the 44 header bytes
// included.
struct CSound
{
    const char* szName;
    int nBytes;
};

void PrintTo(const CSound& sound, std::ostream* out)
{
    *out << sound.szName;
}

class SoundInventory : public ::testing::TestWithParam<CSound>
{
};

// The sounds are compiled into the player program, which plays them; the window's resources
// hold none.
TEST_P(SoundInventory, MonoPcmWaveOfExactListedSize)
{
    const CSound& sound = GetParam();
    // An empty result is the wanted one here: it shows that the window's resources have no such
    // file.
    EXPECT_TRUE(ReadResource(QStringLiteral(":/res/") + QLatin1String(sound.szName) +
                             QStringLiteral(".wav"))
                    .isEmpty());
    const CInterfaceSound* held = FindInterfaceSound(sound.szName);
    // Must stop the test, since the entry is dereferenced next.
    ASSERT_NE(held, nullptr);
    // Wraps the player's bytes in an array so that the same field readers serve for sounds and
    // pictures.
    const QByteArray bytes(reinterpret_cast<const char*>(held->pData),
                           static_cast<int>(held->nSize));
    ASSERT_EQ(bytes.size(), sound.nBytes);
    EXPECT_EQ(bytes.mid(0, 4), QByteArray("RIFF"));
    // The RIFF length leaves out its own tag and length field, 8 bytes: CLICK has 2404 bytes and
    // stores 2396.
    EXPECT_EQ(U32(bytes, 4), quint32(sound.nBytes - 8));
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("WAVE"));
    EXPECT_EQ(bytes.mid(12, 4), QByteArray("fmt "));
    EXPECT_EQ(U32(bytes, 16), 16u) << "16-byte format chunk";
    EXPECT_EQ(U16(bytes, 20), 1u) << "PCM";
    EXPECT_EQ(U16(bytes, 22), 1u) << "one channel";
    EXPECT_EQ(U32(bytes, 24), 22050u);
    // 22050 samples a second of 2 bytes each, on one channel.
    EXPECT_EQ(U32(bytes, 28), 44100u) << "bytes per second";
    EXPECT_EQ(U16(bytes, 32), 2u) << "block align";
    EXPECT_EQ(U16(bytes, 34), 16u) << "bits per sample";
    EXPECT_EQ(bytes.mid(36, 4), QByteArray("data"));
    // The samples begin at byte 44, so CLICK must announce 2360 bytes of them. Any extra chunk
    // after the data would break this equality.
    EXPECT_EQ(U32(bytes, 40), quint32(sound.nBytes - 44)) << "one data chunk holds the rest";

    // Something is heard: the loudest sample reaches at least a quarter of full scale.
    int peak = 0;
    // Steps through the 16-bit samples; offset + 1 keeps the second byte inside the array. Each
    // sample is widened to int before abs, because 32768 doesn't fit in 16 bits.
    for (int offset = 44; offset + 1 < bytes.size(); offset += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(bytes.constData() + offset))));
    // The integer division gives 8191, so a peak of 8192 is the lowest that passes.
    EXPECT_GT(peak, 32767 / 4);
}

std::string SoundName(const ::testing::TestParamInfo<CSound>& info)
{
    return info.param.szName;
}

// Compares lists rather than sets, so the order of the player's table counts as well as its names.
TEST(ResourceInventory, ThePlayerHoldsTheListedSoundsAndNoOthers)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kInterfaceSoundCount; ++i)
        names.push_back(kInterfaceSounds[i].szName);
    EXPECT_EQ(names,
              (std::vector<std::string>{"CHANGESTATION", "CLICK", "TAVORO", "TURNOFF", "TURNON"}));
}

// The lengths are exact, so a sound that is replaced needs its new file size here.
INSTANTIATE_TEST_SUITE_P(Resources, SoundInventory,
                         ::testing::Values(CSound{"CHANGESTATION", 84530}, CSound{"CLICK", 2404},
                                           CSound{"TAVORO", 286848}, CSound{"TURNOFF", 33836},
                                           CSound{"TURNON", 36524}),
                         SoundName);

TEST(ResourceInventory, IconHoldsFiveImagesAt256And16Colours)
{
    const QByteArray bytes = ReadResource(QStringLiteral(":/res/128.ico"));
    // The icon starts with a 6-byte header and five directory entries of 16 bytes, 86 bytes in
    // all; the reads below rely on them being there.
    ASSERT_GT(bytes.size(), 6 + 5 * 16);
    EXPECT_EQ(U16(bytes, 0), 0u);
    EXPECT_EQ(U16(bytes, 2), 1u) << "type: icon";
    ASSERT_EQ(U16(bytes, 4), 5u);

    struct CEntry
    {
        int nSize;
        int nColourCount; // as the directory stores it: 0 stands for 256
        int nBits;
    };
    // Listed in the order of the icon's directory, because the loops below match entries by index.
    // Sizes 32 and 16 occur twice, once at each depth.
    const CEntry expected[5] = {{48, 0, 8}, {32, 0, 8}, {16, 0, 8}, {32, 16, 4}, {16, 16, 4}};
    for (int i = 0; i < 5; ++i) {
        // Entry 2, for example, starts at byte 38.
        const int entry = 6 + 16 * i;
        // Read as unsigned, since a plain char may be negative for values above 127.
        EXPECT_EQ(quint8(bytes[entry]), expected[i].nSize) << "image " << i;
        EXPECT_EQ(quint8(bytes[entry + 1]), expected[i].nSize) << "image " << i;
        EXPECT_EQ(quint8(bytes[entry + 2]), expected[i].nColourCount) << "image " << i;
        EXPECT_EQ(U16(bytes, entry + 6), quint16(expected[i].nBits)) << "image " << i;
        const quint32 size = U32(bytes, entry + 8);
        const quint32 offset = U32(bytes, entry + 12);
        // Checked before the image's own header is read, because the offset comes from the file
        // and could point past its end.
        ASSERT_LE(offset + size, quint32(bytes.size())) << "image " << i;
        // Each image is a bitmap with its colour rows and mask rows: twice the height.
        EXPECT_EQ(U32(bytes, int(offset)), 40u);
        EXPECT_EQ(I32(bytes, int(offset) + 4), expected[i].nSize);
        // The 48-pixel image therefore stores a height of 96.
        EXPECT_EQ(I32(bytes, int(offset) + 8), 2 * expected[i].nSize);
        EXPECT_EQ(U16(bytes, int(offset) + 14), quint16(expected[i].nBits));
    }

    // Qt's icon reader takes all five, and the window icon offers the three sizes.
    QBuffer buffer;
    // The buffer isn't opened here, as QImageReader opens a closed device for reading by itself.
    buffer.setData(bytes);
    QImageReader reader(&buffer, "ico");
    ASSERT_EQ(reader.imageCount(), 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << "image " << i << ": " << qPrintable(reader.errorString());
        EXPECT_EQ(image.size(), QSize(expected[i].nSize, expected[i].nSize));
        // The corners are transparent and the middle is drawn.
        EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0) << "image " << i;
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255) << "image " << i;
    }
    const QIcon icon = LoadIconResource(128);
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    // Five images give just three different sizes. Further sizes are allowed, since only the
    // presence of these is checked.
    for (int size : {16, 32, 48})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

} // namespace
