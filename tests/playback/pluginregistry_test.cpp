// The player's own GStreamer registry, begun from the seed made at build time.
#include "player/pluginregistry.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

QByteArray ReadAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const std::string& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

bool Exists(const std::string& path)
{
    struct stat info = {};
    return lstat(path.c_str(), &info) == 0;
}

// Each case starts with neither registry variable set and leaves the process's environment as
// it found it: the players other tests start inherit it.
class PluginRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            if (const char* value = std::getenv(kVariables[i]))
                m_saved[i] = value;
            unsetenv(kVariables[i]);
        }
        ASSERT_TRUE(m_home.isValid());
        m_cache = m_home.filePath("cache/tavoro-jukebox").toStdString();
        m_seed = m_home.filePath("seed.bin").toStdString();
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i) {
            if (m_saved[i])
                setenv(kVariables[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }
    static std::string Registry()
    {
        const char* value = std::getenv("GST_REGISTRY_1_0");
        return value ? value : "";
    }

    static constexpr const char* kVariables[2] = {"GST_REGISTRY_1_0", "GST_REGISTRY"};
    std::optional<std::string> m_saved[2];
    QTemporaryDir m_home;
    std::string m_cache;
    std::string m_seed;
};

// The first start copies the seed into the jukebox's cache folder and points GStreamer at the
// copy; later starts keep the copy as it is (GStreamer updates it itself), whatever the seed.
TEST_F(PluginRegistryTest, TheSeedIsCopiedOnceAndGStreamerPointedAtTheCopy)
{
    WriteAll(m_seed, "seed of the first build");
    const std::string path = UseOwnPluginRegistry(m_cache, {m_seed});
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind(m_cache + "/gstreamer-registry-", 0), 0u) << path;
    EXPECT_EQ(Registry(), path);
    EXPECT_EQ(ReadAll(path), QByteArray("seed of the first build"));
    struct stat info = {};
    ASSERT_EQ(stat(m_cache.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the jukebox's cache folder is this user's only";

    WriteAll(path, "updated by GStreamer");
    WriteAll(m_seed, "seed of a newer build");
    unsetenv("GST_REGISTRY_1_0");
    EXPECT_EQ(UseOwnPluginRegistry(m_cache, {m_seed}), path);
    EXPECT_EQ(ReadAll(path), QByteArray("updated by GStreamer"));
}

// The installed place is looked at first, then the build tree; with no seed at all GStreamer
// makes the registry in the same place itself.
TEST_F(PluginRegistryTest, TheFirstSeedThereIsTakenAndNoneLeavesTheMakingToGStreamer)
{
    const std::string missing = m_home.filePath("not-installed.bin").toStdString();
    WriteAll(m_seed, "seed in the build tree");
    const std::string path = UseOwnPluginRegistry(m_cache, {missing, m_seed});
    EXPECT_EQ(ReadAll(path), QByteArray("seed in the build tree"));

    unsetenv("GST_REGISTRY_1_0");
    QTemporaryDir other;
    const std::string otherCache = other.filePath("cache/tavoro-jukebox").toStdString();
    const std::string unseeded = UseOwnPluginRegistry(otherCache, {missing});
    ASSERT_FALSE(unseeded.empty());
    EXPECT_EQ(Registry(), unseeded);
    EXPECT_FALSE(Exists(unseeded));
}

// A registry the user names in the environment is GStreamer's business: nothing is made or set.
TEST_F(PluginRegistryTest, ARegistryNamedByTheEnvironmentIsLeftToGStreamer)
{
    WriteAll(m_seed, "seed");
    for (const char* variable : kVariables) {
        SCOPED_TRACE(variable);
        setenv(variable, "/somewhere/registry.bin", 1);
        EXPECT_TRUE(UseOwnPluginRegistry(m_cache, {m_seed}).empty());
        EXPECT_STREQ(std::getenv(variable), "/somewhere/registry.bin");
        EXPECT_FALSE(Exists(m_cache));
        unsetenv(variable);
    }
    EXPECT_EQ(Registry(), "");
}

// A folder others may write into, or a registry that is a link, is not used: GStreamer keeps
// its own registry, and nothing is written through the link.
TEST_F(PluginRegistryTest, AFolderOrRegistryThatIsNotTheUsersOwnIsNotUsed)
{
    WriteAll(m_seed, "seed");
    const std::string path = UseOwnPluginRegistry(m_cache, {m_seed});
    ASSERT_FALSE(path.empty());
    unsetenv("GST_REGISTRY_1_0");

    ASSERT_EQ(chmod(m_cache.c_str(), 0777), 0);
    EXPECT_TRUE(UseOwnPluginRegistry(m_cache, {m_seed}).empty());
    EXPECT_EQ(Registry(), "");
    ASSERT_EQ(chmod(m_cache.c_str(), 0700), 0);

    const std::string elsewhere = m_home.filePath("elsewhere.bin").toStdString();
    WriteAll(elsewhere, "someone else's");
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), path.c_str()), 0);
    EXPECT_TRUE(UseOwnPluginRegistry(m_cache, {m_seed}).empty());
    EXPECT_EQ(Registry(), "");
    EXPECT_EQ(ReadAll(elsewhere), QByteArray("someone else's"));
}

} // namespace
