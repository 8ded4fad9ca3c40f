/*
 * Stores per-user settings through QSettings, addressing each value as "section/key". The
 * constructor opens the store only if there is a folder for it; otherwise m_settings stays null,
 * reads return the caller's default and writes return false. Each write is synced at once, so its
 * result covers the saving too. Paths have their own pair of methods, which must be used together
 * because a path may be stored either as text or as raw bytes.
 */
#include "app/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>
#include <limits>
#include <mutex>

namespace {
// Where per-user settings may go. Without XDG_CONFIG_HOME, Qt falls back to HOME, and with no
// HOME to the file-system root: as root that would write the settings under "/".
bool HasUserSettingsFolder()
{
#ifdef Q_OS_UNIX
    // A relative or empty XDG_CONFIG_HOME does not count, and HOME is then tried. The XDG folder
    // need not exist yet, whereas HOME must be an existing folder.
    if (QDir::isAbsolutePath(qEnvironmentVariable("XDG_CONFIG_HOME")))
        return true;
    const QString home = qEnvironmentVariable("HOME");
    return QDir::isAbsolutePath(home) && QFileInfo(home).isDir();
#else
    return true;
#endif
}
} // namespace

CSettingsStore::CSettingsStore(const QString& company, const QString& application)
{
    QString name = application;
    // Taking the name from the executable needs the QCoreApplication to exist already.
    if (name.isEmpty())
        name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (!HasUserSettingsFolder()) {
        static std::once_flag s_told;
        std::call_once(s_told, [] {
            std::fprintf(stderr, "tavoro-jukebox: HOME does not name a folder: settings are "
                                 "neither read nor saved\n");
        });
        return;
    }
    m_settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, company, name);
}

// Defined here because the header only declares QSettings, and unique_ptr needs the complete type
// to delete it.
CSettingsStore::~CSettingsStore() = default;

int CSettingsStore::GetProfileInt(const QString& section, const QString& key,
                                  int defaultValue) const
{
    if (!m_settings)
        return defaultValue;
    const QVariant value = m_settings->value(section + '/' + key);
    if (!value.isValid())
        return defaultValue;
    // Values are 32-bit numbers; text that is not one (or does not fit) counts as unreadable.
    bool ok = false;
    // Parsed as 64 bits so that the range can be checked before narrowing: "4294967295" parses,
    // but is above 2147483647 and gives the default instead of wrapping to -1. Spaces around the
    // number are allowed.
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(number);
}

QString CSettingsStore::GetProfileString(const QString& section, const QString& key,
                                         const QString& defaultValue) const
{
    if (!m_settings)
        return defaultValue;
    const QVariant value = m_settings->value(section + '/' + key);
    if (!value.isValid() || !value.canConvert<QString>())
        return defaultValue;
    return value.toString();
}

bool CSettingsStore::WriteProfileInt(const QString& section, const QString& key, int value)
{
    if (!m_settings)
        return false;
    m_settings->setValue(section + '/' + key, value);
    // setValue alone may leave the value in memory; sync writes it out, so that status can report
    // a failure to save.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool CSettingsStore::WriteProfileString(const QString& section, const QString& key,
                                        const QString& value)
{
    if (!m_settings)
        return false;
    m_settings->setValue(section + '/' + key, value);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

std::string CSettingsStore::GetProfilePath(const QString& section, const QString& key,
                                           const std::string& defaultValue) const
{
    if (!m_settings)
        return defaultValue;
    const QVariant value = m_settings->value(section + '/' + key);
    // Raw bytes must be caught before the text branch: a QByteArray also converts to QString, and
    // that would change bytes that are not valid UTF-8.
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    if (!value.isValid() || !value.canConvert<QString>())
        return defaultValue;
    return QFile::encodeName(value.toString()).toStdString();
}

bool CSettingsStore::WriteProfilePath(const QString& section, const QString& key,
                                      const std::string& path)
{
    if (!m_settings)
        return false;
    const QByteArray bytes = QByteArray::fromStdString(path);
    const QString text = QFile::decodeName(bytes);
    // Text is used only if it encodes back to the same bytes. In a UTF-8 locale a lone byte 0xE9
    // decodes to a replacement character, which encodes to three other bytes, so that path is
    // stored raw.
    if (QFile::encodeName(text) == bytes)
        m_settings->setValue(section + '/' + key, text);
    else
        m_settings->setValue(section + '/' + key, bytes);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString CSettingsStore::FileName() const
{
    return m_settings ? m_settings->fileName() : QString();
}
