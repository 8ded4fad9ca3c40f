// Saving must never leave a damaged play list behind. The failures are real: a folder the saving
// process may not write to, and a file-size limit that cuts the write short. Each runs in a child
// process, because both the lowered limit and the dropped privileges (the suite may run as root,
// which ignores folder permissions) must not reach the rest of the suite.
#include "library/playlistfile.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr uid_t kNobody = 65534;

// Runs the save in a child process prepared by `prepare`; returns the save's result.
template <typename Prepare>
bool SaveInChild(const std::string& path, const CSongList& list, Prepare prepare)
{
    const pid_t child = fork();
    if (child == 0) {
        if (!prepare())
            _exit(2);
        _exit(WritePlayListFile(path, list) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "the child could not be prepared";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool DropRootPrivileges()
{
    if (geteuid() != 0)
        return true;
    return setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

CSongList ListOfLength(int nSongs)
{
    CSongList list;
    for (int i = 0; i < nSongs; ++i)
        list.AppendSong("song.mp3", "/music/" + std::string(100, 'x') + std::to_string(i));
    return list;
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}
} // namespace

TEST(PlayListSave, ReadOnlyFolderFailsAndCreatesNothing)
{
    CTempFolder folder;
    namespace fs = std::filesystem;
    // Reachable by the unprivileged child, but not writable.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    const std::string target = folder.File("list.tvl");

    EXPECT_FALSE(SaveInChild(target, ListOfLength(3), DropRootPrivileges));
    EXPECT_TRUE(FolderNames(folder.Path()).empty());
}

TEST(PlayListSave, WriteCutShortLeavesTheOldFileWhole)
{
    CTempFolder folder;
    const std::string target = folder.File("list.tvl");
    const std::string oldBytes = "/old/one.mp3\r\n/old/two.mp3\r\n";
    WriteBytes(target, oldBytes);

    auto limitFileSize = [] {
        // Past the limit a write fails with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    EXPECT_FALSE(SaveInChild(target, ListOfLength(1000), limitFileSize));

    EXPECT_EQ(ReadBytes(target), oldBytes);
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"list.tvl"})
        << "the temporary file is removed";
}

TEST(PlayListSave, OtherFailuresReturnFalse)
{
    CTempFolder folder;
    WriteBytes(folder.File("plain"), "x");
    std::filesystem::create_directory(folder.Path() / "a folder.tvl");
    const CSongList list = ListOfLength(2);

    EXPECT_FALSE(WritePlayListFile(folder.File("no-such-folder/list.tvl"), list));
    EXPECT_FALSE(WritePlayListFile(folder.File("plain/list.tvl"), list));
    EXPECT_FALSE(WritePlayListFile(folder.File("a folder.tvl"), list));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "a folder.tvl"));
    EXPECT_EQ(FolderNames(folder.Path()).size(), 2u) << "no temporary file is left";
}

TEST(PlayListSave, ReplacesAnExistingFile)
{
    CTempFolder folder;
    const std::string target = folder.File("list.tvl");
    WriteBytes(target, std::string(10000, 'o'));
    CSongList list;
    list.AppendSong("a.mp3", "/a.mp3");
    ASSERT_TRUE(WritePlayListFile(target, list));
    EXPECT_EQ(ReadBytes(target), "/a.mp3\r\n");
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"list.tvl"});
}
