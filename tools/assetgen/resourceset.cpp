/*
 * Draws the jukebox's pictures, icons and sounds and writes them into a folder tree.
 * WriteResourceSet makes the subfolders first and then runs one writer per group. Pictures go
 * through WritePicture, which calls a drawing function once per scale and hands the results to
 * WriteBitmap and WriteDoubled. Sounds and the icon file are encoded in memory and end in
 * WriteBytes. The function whose write fails prints the path and returns false, and its callers
 * pass that up without a further message, so the first failure ends the run.
 */
#include "tools/assetgen/resourceset.h"

#include "tools/assetgen/bitmapfile.h"
#include "tools/assetgen/buttonskins.h"
#include "tools/assetgen/dancers.h"
#include "tools/assetgen/iconfile.h"
#include "tools/assetgen/interfacesounds.h"
#include "tools/assetgen/messageicons.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/quantize.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Writes the whole array or reports failure. The folder must already exist, because QFile does not
// create directories.
bool WriteBytes(const QString& szPath, const QByteArray& bytes)
{
    QFile file(szPath);
    // Truncate drops the old contents, so a shorter result leaves no stale bytes at the end. A
    // short write counts as a failure just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "tavoro-assetgen: cannot write %s\n", qPrintable(szPath));
        return false;
    }
    return true;
}

// A depth of 8 reduces the picture to at most 256 colours; any other value takes the 24-bit path.
// The name is upper-cased here, so callers may pass mixed case: OffMale ends up as
// bitmaps/OFFMALE.bmp.
bool WriteBitmap(const QString& szFolder, const QString& szName, const QImage& image, int nBits)
{
    const QByteArray bytes =
        nBits == 8 ? EncodeBitmap8(QuantizeImage(image, 256)) : EncodeBitmap24(image);
    return WriteBytes(
        szFolder + QStringLiteral("/bitmaps/") + szName.toUpper() + QStringLiteral(".bmp"), bytes);
}

// The same drawing at twice the scale, beside the bitmap: bitmaps/NAME@2x.png, in full colour.
// The jukebox shows it on screens at twice the scale and reduces it for the scales between.
bool WriteDoubled(const QString& szFolder, const QString& szName, const QImage& image)
{
    const QString path =
        szFolder + QStringLiteral("/bitmaps/") + szName.toUpper() + QStringLiteral("@2x.png");
    // RGB32 has no alpha channel, so the PNG is opaque like the bitmap beside it.
    if (!image.convertToFormat(QImage::Format_RGB32).save(path, "PNG")) {
        std::fprintf(stderr, "tavoro-assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Writes a picture at both scales: the listed bitmap and its drawing at twice the scale.
bool WritePicture(const QString& szFolder, const QString& szName,
                  const std::function<QImage(int nScale)>& draw, int nBits)
{
    // The drawing function runs anew for scale 2, so the doubled picture is drawn at that size and
    // not enlarged from the bitmap. nBits affects the bitmap alone.
    return WriteBitmap(szFolder, szName, draw(1), nBits) && WriteDoubled(szFolder, szName, draw(2));
}

// One button with its four state pictures. The caption builds file names, while the text inside
// the design is separate: the set Adde is labelled Add.
struct CSkinSet
{
    const char* szCaption; // names the resources: caption + U, D, F, X
    CButtonDesign design;
    QSize size;
    // Indexed by the same k as letters and states in WriteSkins, so the three orders must change
    // together.
    int nBits[4]; // depth of U, D, F, X
};

std::vector<CSkinSet> SkinSets()
{
    // Up and Down use the slim size; the other sets use the normal one.
    const QSize normal(131, 40), slim(195, 23);
    const QColor green(46, 170, 70), red(214, 48, 40), orange(240, 130, 20), purple(140, 70, 210),
        teal(20, 160, 180), blue(40, 110, 220), indigo(100, 90, 210), magenta(210, 50, 140);
    // Depths follow the resource table: most sets are all 24-bit or all 8-bit, but ADDEX is
    // 8-bit among 24-bit siblings and CANCELX 24-bit among 8-bit ones.
    return {
        {"About", {QStringLiteral("About"), teal, EButtonSymbol::Info}, normal, {24, 24, 24, 24}},
        {"Adde", {QStringLiteral("Add"), green, EButtonSymbol::Plus}, normal, {24, 24, 24, 8}},
        {"Cancel", {QStringLiteral("Cancel"), red, EButtonSymbol::Cross}, normal, {8, 8, 8, 24}},
        {"Delete", {QStringLiteral("Delete"), magenta, EButtonSymbol::Cross}, normal, {8, 8, 8, 8}},
        {"Down", {QStringLiteral("Down"), indigo, EButtonSymbol::ArrowDown}, slim, {8, 8, 8, 8}},
        {"Help", {QStringLiteral("Help"), teal, EButtonSymbol::Question}, normal, {24, 24, 24, 24}},
        {"Load", {QStringLiteral("Load"), blue, EButtonSymbol::Open}, normal, {8, 8, 8, 8}},
        {"OK", {QStringLiteral("OK"), green, EButtonSymbol::Tick}, normal, {24, 24, 24, 24}},
        {"PlayList",
         {QStringLiteral("Play List"), purple, EButtonSymbol::List},
         normal,
         {8, 8, 8, 8}},
        {"PlayNext",
         {QStringLiteral("Play Next"), orange, EButtonSymbol::Next},
         normal,
         {24, 24, 24, 24}},
        {"Save", {QStringLiteral("Save"), blue, EButtonSymbol::Disk}, normal, {8, 8, 8, 8}},
        {"TurnOff",
         {QStringLiteral("Turn Off"), red, EButtonSymbol::Power},
         normal,
         {24, 24, 24, 24}},
        {"TurnOn",
         {QStringLiteral("Turn On"), green, EButtonSymbol::Power},
         normal,
         {24, 24, 24, 24}},
        {"Up", {QStringLiteral("Up"), indigo, EButtonSymbol::ArrowUp}, slim, {8, 8, 8, 8}},
    };
}

// Writes four states for each set, each at both scales, then the two web link pictures.
bool WriteSkins(const QString& szFolder)
{
    // Entry k of both arrays belongs to entry k of nBits. For Cancel, k = 3 gives the letter X,
    // the Disabled state and a depth of 24, hence a 24-bit CANCELX.bmp.
    const char* const letters[4] = {"U", "D", "F", "X"};
    const EButtonState states[4] = {EButtonState::Up, EButtonState::Down, EButtonState::Focus,
                                    EButtonState::Disabled};
    for (const CSkinSet& set : SkinSets()) {
        for (int k = 0; k < 4; ++k) {
            // Captures set and k by reference, which is fine because WritePicture calls it before
            // this pass of the loop ends.
            const auto draw = [&](int nScale) {
                return DrawButtonSkin(set.design, states[k], set.size, nScale);
            };
            if (!WritePicture(szFolder, QLatin1String(set.szCaption) + letters[k], draw,
                              set.nBits[k]))
                return false;
        }
    }
    // The web link has an up and a focused picture: pressed and disabled show the up one.
    const QSize webLink(131, 15);
    return WritePicture(
               szFolder, QStringLiteral("WebLinkU"),
               [&](int nScale) { return DrawWebLinkSkin(webLink, false, nScale); }, 8) &&
           WritePicture(
               szFolder, QStringLiteral("WebLinkF"),
               [&](int nScale) { return DrawWebLinkSkin(webLink, true, nScale); }, 8);
}

// Writes five pictures for each of the two dancers, all as 8-bit bitmaps with their doubled PNGs.
bool WriteDancers(const QString& szFolder)
{
    // The position in these lists is the number passed to DrawDancer; the digits in the names are
    // not. From the second entry on, the male names count one higher: k = 1 writes ON1 and
    // ON2MALE.
    const char* const female[5] = {"247", "On1", "On2", "On3", "On4"};
    const char* const male[5] = {"OffMale", "On2Male", "On3Male", "On4Male", "On5Male"};
    for (int k = 0; k < 5; ++k) {
        for (const bool bMale : {false, true}) {
            const auto draw = [&](int nScale) { return DrawDancer(bMale, k, nScale); };
            if (!WritePicture(szFolder, QLatin1String(bMale ? male[k] : female[k]), draw, 8))
                return false;
        }
    }
    return true;
}

bool WritePictures(const QString& szFolder)
{
    // WritePicture expects a function of the scale alone, so the lambda fixes the language. The
    // other drawing functions below are passed directly.
    const auto splash = [](int nScale) { return DrawSplash(ESplashLanguage::English, nScale); };
    return WritePicture(szFolder, QStringLiteral("202"), splash, 8) &&
           WritePicture(szFolder, QStringLiteral("210"), DrawAboutJukebox, 8) &&
           WritePicture(szFolder, QStringLiteral("249"), DrawAboutLogo, 8) &&
           WritePicture(szFolder, QStringLiteral("326"), DrawAboutNotes, 8) &&
           WritePicture(szFolder, QStringLiteral("212"), DrawRecord, 24);
}

bool WriteSounds(const QString& szFolder)
{
    // The table holds the functions, not their results, so a sound is computed only when the loop
    // reaches it. The names are used as they stand, without the upper-casing that WriteBitmap
    // does.
    const std::pair<const char*, std::function<QByteArray()>> sounds[] = {
        {"CHANGESTATION", MakeChangeStationSound},
        {"CLICK", MakeClickSound},
        {"TAVORO", MakeTavoroSound},
        {"TURNOFF", MakeTurnOffSound},
        {"TURNON", MakeTurnOnSound},
    };
    for (const auto& [szName, make] : sounds) {
        if (!WriteBytes(szFolder + QStringLiteral("/sounds/") + QLatin1String(szName) +
                            QStringLiteral(".wav"),
                        make()))
            return false;
    }
    return true;
}

// The window icon's images for screens at twice the scale, beside the icon file: twice its 32
// and 48 pixel images (twice 16 is its own 32 pixel image), as icons/128-NN.png.
bool WriteIconImagesAtTwiceTheScale(const QString& szFolder)
{
    for (const int nSize : {64, 96}) {
        const QString path = QStringLiteral("%1/icons/128-%2.png").arg(szFolder).arg(nSize);
        // ARGB32 keeps an alpha channel in the PNG, unlike the RGB32 that WriteDoubled uses for
        // bitmaps.
        if (!DrawIconImage(nSize).convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "tavoro-assetgen: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

// Saves to the exact path given and keeps the alpha channel, which the message icons need for
// their transparent ground.
bool WritePng(const QString& szPath, const QImage& image)
{
    // Straight (not premultiplied) alpha, as PNG stores it.
    if (!image.convertToFormat(QImage::Format_ARGB32).save(szPath, "PNG")) {
        std::fprintf(stderr, "tavoro-assetgen: cannot write %s\n", qPrintable(szPath));
        return false;
    }
    return true;
}

// The message boxes' icons, on a transparent ground, at both scales:
// icons/message-NAME.png (32 pixels) and icons/message-NAME@2x.png (64 pixels).
bool WriteMessageIcons(const QString& szFolder)
{
    const std::pair<const char*, EMessageIconArt> icons[] = {
        {"information", EMessageIconArt::Information},
        {"warning", EMessageIconArt::Warning},
        {"error", EMessageIconArt::Error},
    };
    for (const auto& [szName, art] : icons) {
        // The common stem of both files; the loop adds .png for scale 1 and @2x.png for scale 2.
        const QString path = QStringLiteral("%1/icons/message-%2").arg(szFolder, szName);
        if (!WritePng(path + QStringLiteral(".png"), DrawMessageIcon(art, 1)) ||
            !WritePng(path + QStringLiteral("@2x.png"), DrawMessageIcon(art, 2)))
            return false;
    }
    return true;
}

bool WriteIcon(const QString& szFolder)
{
    // Sizes 32 and 16 go in twice, once paired with 256 and once with 16, while 48 is paired with
    // 256 only. The separate PNGs are written only after the icon file succeeds.
    return WriteBytes(szFolder + QStringLiteral("/icons/128.ico"),
                      EncodeIcon({{DrawIconImage(48), 256},
                                  {DrawIconImage(32), 256},
                                  {DrawIconImage(16), 256},
                                  {DrawIconImage(32), 16},
                                  {DrawIconImage(16), 16}})) &&
           WriteIconImagesAtTwiceTheScale(szFolder);
}

} // namespace

// Writes one PNG per size and scale, each into its own folder, which it creates itself. It
// therefore works on a theme folder that does not exist yet.
bool WriteDesktopIcons(const QString& szThemeFolder)
{
    for (const int nSize : kDesktopIconSizes) {
        for (const int nScale : {1, 2}) {
            // The marker %2 occurs twice and one arg call fills both. Size 48 gives 48x48/apps at
            // scale 1 and 48x48@2/apps at scale 2, the latter holding a 96 pixel image.
            const QString folder = QStringLiteral("%1/%2x%2%3/apps")
                                       .arg(szThemeFolder)
                                       .arg(nSize)
                                       .arg(nScale == 1 ? QString() : QStringLiteral("@2"));
            // mkpath creates missing parents and also succeeds when the folder is already there,
            // so the icons can be written again over an earlier run.
            if (!QDir().mkpath(folder)) {
                std::fprintf(stderr, "tavoro-assetgen: cannot create %s\n", qPrintable(folder));
                return false;
            }
            // Straight (not premultiplied) alpha, as PNG stores it.
            const QImage image =
                DrawIconImage(nSize * nScale).convertToFormat(QImage::Format_ARGB32);
            // The file name is the same in each folder; only the folder tells the sizes apart.
            const QString path = folder + QStringLiteral("/com.quorvel.TavoroJukebox.png");
            if (!image.save(path, "PNG")) {
                std::fprintf(stderr, "tavoro-assetgen: cannot write %s\n", qPrintable(path));
                return false;
            }
        }
    }
    return true;
}

// Calls WriteBitmap directly instead of WritePicture, so these splashes get an 8-bit bitmap but no
// doubled PNG.
bool WriteLocalizedSplashes(const QString& szFolder)
{
    const std::pair<const char*, ESplashLanguage> splashes[] = {
        {"SPLASH-FRENCH", ESplashLanguage::French},
        {"SPLASH-GERMAN", ESplashLanguage::German},
        {"SPLASH-SPANISH", ESplashLanguage::Spanish},
        {"SPLASH-JAPAN", ESplashLanguage::Japanese},
    };
    // WriteBitmap puts its files under bitmaps and does not create that folder, so it has to exist
    // before the loop.
    if (!QDir(szFolder).mkpath(QStringLiteral("bitmaps")))
        return false;
    for (const auto& [szName, language] : splashes) {
        if (!WriteBitmap(szFolder, QLatin1String(szName), DrawSplash(language), 8))
            return false;
    }
    return true;
}

bool WriteResourceSet(const QString& szFolder)
{
    QDir root(szFolder);
    // These must exist before the writers below open their files. Paths are resolved against
    // szFolder, which is created along with them if missing. The desktop folder is not listed
    // because WriteDesktopIcons makes its own.
    for (const char* szSub : {"bitmaps", "sounds", "icons"}) {
        if (!root.mkpath(QLatin1String(szSub))) {
            std::fprintf(stderr, "tavoro-assetgen: cannot create %s/%s\n", qPrintable(szFolder),
                         szSub);
            return false;
        }
    }
    // The chain stops at the first writer that fails; files written up to then stay on disk.
    return WriteSkins(szFolder) && WriteDancers(szFolder) && WritePictures(szFolder) &&
           WriteSounds(szFolder) && WriteIcon(szFolder) && WriteMessageIcons(szFolder) &&
           WriteDesktopIcons(szFolder + QStringLiteral("/desktop/hicolor"));
}
