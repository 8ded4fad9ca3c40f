/*
 * Checks the settings store through its public calls, with real files on disk. The first test
 * writes a path through one store, reads it back through a second and looks at the stored type
 * through a plain QSettings. The second uses scoped guards to take away XDG_CONFIG_HOME and spoil
 * HOME, then expects writes to fail and reads to give their defaults. Files and environment
 * variables are shared by the whole process, so the tests remove their files and the guards put
 * the variables back.
 */
#include "app/settingsstore.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <string>

namespace {

const QString kCompany = QStringLiteral("Quorvel");

// Sets an environment variable (or removes it, for null) for the life of the object.
class CEnvironmentValue final
{
public:
    // The old value is read in the initialisers, before the body changes the variable. The name is
    // kept as a bare pointer, so it must outlive the object, as a string literal does.
    CEnvironmentValue(const char* szName, const char* szValue)
        : m_szName(szName), m_bWasSet(qEnvironmentVariableIsSet(szName)), m_saved(qgetenv(szName))
    {
        if (szValue)
            qputenv(szName, szValue);
        else
            qunsetenv(szName);
    }
    ~CEnvironmentValue()
    {
        if (m_bWasSet)
            qputenv(m_szName, m_saved);
        else
            qunsetenv(m_szName);
    }
    CEnvironmentValue(const CEnvironmentValue&) = delete;
    CEnvironmentValue& operator=(const CEnvironmentValue&) = delete;

private:
    const char* m_szName;
    // Tells a variable set to empty text from one that was not set: the saved bytes are empty for
    // both.
    bool m_bWasSet;
    QByteArray m_saved;
};

TEST(SettingsStore, PathsKeepTheirBytes)
{
    const QString app = QStringLiteral("tavoro-path-test");
    const struct
    {
        const char* szWhat;
        std::string path;
        bool bStoredAsText;
    } cases[] = {
        {"a plain path stays readable text", "/music/lists/party.tvl", true},
        {"a UTF-8 path stays readable text", "/music/\xC3\xA9t\xC3\xA9.tvl", true},
        {"a Latin-1 path keeps its byte", "/music/caf\xE9.tvl", false},
        {"a stray continuation byte survives", "/m/\x80x.tvl", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        {
            CSettingsStore store(kCompany, app);
            ASSERT_TRUE(store.WriteProfilePath("Save", "PlayListFileName", c.path));
        }
        const CSettingsStore store(kCompany, app);
        EXPECT_EQ(store.GetProfilePath("Save", "PlayListFileName", "*"), c.path);
        const QSettings raw(QSettings::NativeFormat, QSettings::UserScope, kCompany, app);
        // In the Latin-1 case the byte E9 would open a three-byte UTF-8 sequence, but a full stop
        // follows it. Such a path is not UTF-8 and must be stored as something other than a
        // QString.
        EXPECT_EQ(raw.value("Save/PlayListFileName").typeId() == QMetaType::QString,
                  c.bStoredAsText);
        QFile::remove(store.FileName());
    }
    const CSettingsStore store(kCompany, app);
    EXPECT_EQ(store.GetProfilePath("Save", "PlayListFileName", "*"), "*");
}

TEST(SettingsStore, WithoutAHomeNothingIsReadOrWrittenAndStandardErrorSaysSoOnce)
{
    const QString app = QStringLiteral("tavoro-nohome-test");
    // Where Qt would put the file with no HOME: under the file-system root.
    const QString rootFile = QStringLiteral("/.config/Quorvel/tavoro-nohome-test.conf");
    QFile::remove(rootFile);
    const struct
    {
        const char* szWhat;
        const char* szHome;
    } cases[] = {{"HOME unset", nullptr},
                 {"HOME empty", ""},
                 {"HOME relative", "somewhere"},
                 {"HOME a missing folder", "/nonexistent-tavoro-home"}};
    ::testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        // Removed as well, because this variable would give the store a place whatever HOME holds.
        const CEnvironmentValue config("XDG_CONFIG_HOME", nullptr);
        const CEnvironmentValue home("HOME", c.szHome);
        CSettingsStore store(kCompany, app);
        EXPECT_FALSE(store.HasPlace());
        EXPECT_FALSE(store.WriteProfileInt("Window", "XPos", 5));
        EXPECT_FALSE(store.WriteProfilePath("Save", "PlayListFileName", "/a.tvl"));
        EXPECT_EQ(store.GetProfileInt("Window", "XPos", 100), 100);
        EXPECT_EQ(store.GetProfilePath("Save", "PlayListFileName", "*"), "*");
        EXPECT_FALSE(QFile::exists(rootFile));
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    QFile::remove(rootFile);
    const std::string message = "HOME does not name a folder";
    const auto first = errors.find(message);
    ASSERT_NE(first, std::string::npos) << errors;
    // The four cases share one capture, so a second match would mean that a later store or call
    // repeats the message.
    EXPECT_EQ(errors.find(message, first + 1), std::string::npos) << errors;

    // XDG_CONFIG_HOME alone is a place of its own.
    const CEnvironmentValue home("HOME", nullptr);
    EXPECT_TRUE(CSettingsStore(kCompany, app).HasPlace());
}

} // namespace
