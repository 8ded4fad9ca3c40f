#pragma once

#include <QString>
#include <memory>

class QSettings;

// The per-user profile: sections and keys under the company "Quorvel" and the application's
// name (the executable's base name). Native format: a registry key on Windows, an INI file
// under the XDG configuration folder elsewhere. Missing or unreadable values give the default;
// failed writes are ignored by the callers.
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

    // Where the values are kept (a file path on Linux).
    QString FileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
