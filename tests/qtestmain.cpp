// Shared main of the test executables that need Qt: one QApplication on the offscreen
// platform, a private HOME so that no test can reach the user's real settings, and the tests'
// own accessibility bridge.
//
// The offscreen platform gets five screens: the primary one as the platform's default (800 x 600
// at 96 dpi, device pixel ratio 1) and, far to its right, one each at ratios 1.25, 1.5, 1.75 and
// 2 (tests/common/scaledscreens.h), so a test shows a window at today's desktop scales without a
// process of its own per scale.
#include "tests/common/scaledscreens.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Writes the platform's screen configuration; an empty string when it cannot be written.
QString WriteScreenConfiguration(const QTemporaryDir& folder)
{
    QString screens = QStringLiteral(
        R"({"name":"primary","x":0,"y":0,"width":800,"height":600,"logicalDpi":96,"logicalBaseDpi":96})");
    for (const CScaledScreen& screen : kScaledScreens) {
        screens +=
            QStringLiteral(
                R"(,{"name":"%1","x":%2,"y":0,"width":%3,"height":%4,"logicalDpi":%5,"logicalBaseDpi":96})")
                .arg(QLatin1String(screen.szName))
                .arg(screen.nX)
                .arg(kScaledScreenWidth)
                .arg(kScaledScreenHeight)
                .arg(96 * screen.fRatio);
    }
    const QByteArray json =
        QStringLiteral(
            R"({"synchronousWindowSystemEvents":false,"windowFrameMargins":true,"screens":[%1]})")
            .arg(screens)
            .toUtf8();
    QFile file(folder.filePath(QStringLiteral("screens.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        return QString();
    return file.fileName();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (home.path() + "/etc-xdg").toLocal8Bit());
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString configuration = WriteScreenConfiguration(home);
        qputenv("QT_QPA_PLATFORM", configuration.isEmpty() ? QByteArray("offscreen")
                                                           : "offscreen:configfile=" +
                                                                 QFile::encodeName(configuration));
    }
    if (qEnvironmentVariableIsEmpty("TAVORO_AUDIO_SINK"))
        qputenv("TAVORO_AUDIO_SINK", "fakesink sync=true");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
