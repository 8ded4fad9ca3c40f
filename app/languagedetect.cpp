#include "app/languagedetect.h"

#include "app/appstate.h"
#include "app/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <memory>

namespace {

const char* const kSection = "Save";
const char* const kKey = "Language";
const char* const kGameValue = "TAVORO_LANGUAGE";
// The game keeps its text in a 256-byte buffer with its terminator: longer text cannot be read.
constexpr int kMaxGameTextBytes = 255;

struct CGameLanguage
{
    const char* szText;
    int nCode;
};

// Compared in this order; the first exact match wins.
const CGameLanguage kGameLanguages[] = {
    {"USEnglish", 1},
    {"UKEnglish", 2},
    {"French", 3},
    {"German", 4},
    {"Italian", 5},
    {"Swedish", 9},
    {"Dutch", 7},
    {"Spanish", 6},
    {"Portuguese", 14},
    {"Polish", 16},
    {"Japanese", 15},
    {"TraditionalChinese", 18},
    {"SimplifiedChinese", 17},
    {"Thai", 19},
    {"Korean", 20},
};

// The game's settings, or null when they cannot be opened (the game is not installed).
std::unique_ptr<QSettings> OpenGameSettings()
{
#ifdef Q_OS_WIN
    // HKEY_LOCAL_MACHINE\Software\Quorvel\The Tavoro: QSettings cannot open a key without
    // creating it, so look for it among its parent's keys first.
    const QSettings company(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quorvel"),
                            QSettings::NativeFormat);
    if (!company.childGroups().contains(QStringLiteral("The Tavoro")))
        return nullptr;
    auto settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope,
                                    QStringLiteral("Quorvel"), QStringLiteral("The Tavoro"));
    settings->setFallbacksEnabled(false);
    return settings;
#else
    const QString path = GameSettingsFilePath();
    if (path.isEmpty())
        return nullptr;
    // Only this file: no organisation-wide or per-user fallback may answer for the game.
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->setFallbacksEnabled(false);
    return settings;
#endif
}

// The code the game's value names; 1 when the value is missing, not text or too long.
int CodeFromGameSettings(const QSettings& settings)
{
    const QVariant value = settings.value(QLatin1String(kGameValue));
    // A list ("German, French") or any typed value is not the plain text the game writes.
    if (value.typeId() != QMetaType::QString)
        return 1;
    const QString text = value.toString();
    if (text.toUtf8().size() > kMaxGameTextBytes)
        return 1;
    return LanguageCodeFromGameText(text);
}

} // namespace

QString GameSettingsFilePath()
{
    QStringList folders;
    for (const QString& folder :
         qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Relative entries are invalid and ignored, as the XDG rules require.
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    }
    if (folders.isEmpty())
        folders << QStringLiteral("/etc/xdg");
    for (const QString& folder : folders) {
        const QFileInfo file(folder + QStringLiteral("/Quorvel/The Tavoro.conf"));
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return QString();
}

int LanguageCodeFromGameText(const QString& text)
{
    for (const CGameLanguage& language : kGameLanguages) {
        if (text == QLatin1String(language.szText))
            return language.nCode;
    }
    return 1;
}

void ReadGameLanguage(CSettingsStore& store, CAppState& state)
{
    const std::unique_ptr<QSettings> game = OpenGameSettings();
    if (!game) {
        const int saved = store.GetProfileInt(QLatin1String(kSection), QLatin1String(kKey), -1);
        // Any other saved number is used as it is, even one no picker button gives.
        state.m_nLanguage = saved == -1 ? 1 : saved;
        return;
    }
    // Once the game is installed its value decides, even when it is unusable.
    state.m_nLanguage = CodeFromGameSettings(*game);
}

bool SetLanguage(CSettingsStore& store, CAppState& state, int code)
{
    state.m_nLanguage = code;
    return store.WriteProfileInt(QLatin1String(kSection), QLatin1String(kKey), code);
}
