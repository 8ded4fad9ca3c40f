#include "app/settingsstore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <limits>

CSettingsStore::CSettingsStore(const QString& company, const QString& application)
{
    QString name = application;
    if (name.isEmpty())
        name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    m_settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, company, name);
}

CSettingsStore::~CSettingsStore() = default;

int CSettingsStore::GetProfileInt(const QString& section, const QString& key,
                                  int defaultValue) const
{
    const QVariant value = m_settings->value(section + '/' + key);
    if (!value.isValid())
        return defaultValue;
    // Values are 32-bit numbers; text that is not one (or does not fit) counts as unreadable.
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(number);
}

QString CSettingsStore::GetProfileString(const QString& section, const QString& key,
                                         const QString& defaultValue) const
{
    const QVariant value = m_settings->value(section + '/' + key);
    if (!value.isValid() || !value.canConvert<QString>())
        return defaultValue;
    return value.toString();
}

bool CSettingsStore::WriteProfileInt(const QString& section, const QString& key, int value)
{
    m_settings->setValue(section + '/' + key, value);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool CSettingsStore::WriteProfileString(const QString& section, const QString& key,
                                        const QString& value)
{
    m_settings->setValue(section + '/' + key, value);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString CSettingsStore::FileName() const
{
    return m_settings->fileName();
}
