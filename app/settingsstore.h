#pragma once

#include <QString>
#include <memory>
#include <string>

class QSettings;

// The per-user profile: sections and keys under the company "Quorvel" and the application's
// name (the executable's base name). Native format: a registry key on Windows, an INI file
// under the XDG configuration folder elsewhere. Missing or unreadable values give the default;
// failed writes are ignored by the callers. Without a usable home folder nothing is read or
// written, and standard error says so once.
class CSettingsStore final
{
public:
    explicit CSettingsStore(const QString& company, const QString& application = QString());
    ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    int GetProfileInt(const QString& section, const QString& key, int defaultValue) const;
    QString GetProfileString(const QString& section, const QString& key,
                             const QString& defaultValue) const;
    bool WriteProfileInt(const QString& section, const QString& key, int value);
    bool WriteProfileString(const QString& section, const QString& key, const QString& value);
    // A file path, kept as the file system's bytes: written as text when text can hold it (so
    // the file reads as before), and as raw bytes when it is not valid UTF-8.
    std::string GetProfilePath(const QString& section, const QString& key,
                               const std::string& defaultValue) const;
    bool WriteProfilePath(const QString& section, const QString& key, const std::string& path);

    // False when the user has no usable settings folder (no XDG_CONFIG_HOME and no HOME that
    // names a folder): every value then reads as its default and nothing is written.
    bool HasPlace() const { return m_settings != nullptr; }

    // Where the values are kept (a file path on Linux).
    QString FileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
