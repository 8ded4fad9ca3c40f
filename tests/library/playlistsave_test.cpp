// Saving must never leave a damaged play list behind, and must keep what the user set up around
// the file: links, permissions, other names of the same file. The failures are real: a folder
// the saving process may not write to, a file-size limit that cuts the write short, a kill in
// the middle of a save. Those run in a child process, because the lowered limit and the dropped
// privileges (the suite may run as root, which ignores permissions) must not reach the rest of
// the suite; the system calls of a save are watched with strace.
#include "library/filereplace.h"
#include "library/playlistfile.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
    std::sort(names.begin(), names.end());
    return names;
}

const std::string kOldBytes = "/old/one.mp3\r\n/old/two.mp3\r\n";
const std::string kNewBytes = "/new/one.mp3\r\n/new/two.mp3\r\n";

CSongList NewSongs()
{
    CSongList list;
    list.AppendSong("one.mp3", "/new/one.mp3");
    list.AppendSong("two.mp3", "/new/two.mp3");
    return list;
}

std::filesystem::perms Mode(const std::string& path)
{
    return std::filesystem::status(path).permissions();
}

// Runs a program and returns its wait status.
int RunProgram(const std::vector<std::string>& command)
{
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

bool StraceWorks()
{
    const int status = RunProgram({"strace", "-qq", "-o", "/dev/null", "true"});
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void MakeFolderReadOnly(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    // Reachable by the unprivileged child, but not writable.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
}
} // namespace

TEST(PlayListSave, ReadOnlyFolderFailsAndCreatesNothing)
{
    CTempFolder folder;
    MakeFolderReadOnly(folder.Path());
    const std::string target = folder.File("list.tvl");

    EXPECT_FALSE(SaveInChild(target, ListOfLength(3), DropRootPrivileges));
    EXPECT_TRUE(FolderNames(folder.Path()).empty());
}

// A folder that takes no new file: a writable list in it is rewritten where it is; one that
// may not be written stays whole.
TEST(PlayListSave, ReadOnlyFolderRewritesAWritableFileInPlace)
{
    struct Case
    {
        const char* name;
        std::filesystem::perms mode;
        bool bSaved;
    };
    namespace fs = std::filesystem;
    const Case cases[] = {
        {"a writable file gets the new list",
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
             fs::perms::group_write | fs::perms::others_read | fs::perms::others_write,
         true},
        {"a read-only file keeps the old list",
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false},
    };
    for (const Case& c : cases) {
        CTempFolder folder;
        const std::string target = folder.File("list.tvl");
        WriteBytes(target, kOldBytes + kOldBytes); // longer than the new list
        fs::permissions(target, c.mode);
        MakeFolderReadOnly(folder.Path());

        EXPECT_EQ(SaveInChild(target, NewSongs(), DropRootPrivileges), c.bSaved) << c.name;
        EXPECT_EQ(ReadBytes(target), c.bSaved ? kNewBytes : kOldBytes + kOldBytes) << c.name;
        EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"list.tvl"}) << c.name;
    }
}

TEST(PlayListSave, WriteCutShortLeavesTheOldFileWhole)
{
    auto limitFileSize = [] {
        // Past the limit a write fails with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    // Through a temporary file, and in place in a folder that takes no new file.
    for (const bool bInPlace : {false, true}) {
        CTempFolder folder;
        const std::string target = folder.File("list.tvl");
        WriteBytes(target, kOldBytes);
        if (bInPlace) {
            std::filesystem::permissions(target, std::filesystem::perms::all);
            MakeFolderReadOnly(folder.Path());
        }
        EXPECT_FALSE(SaveInChild(target, ListOfLength(1000), [&] {
            return (!bInPlace || DropRootPrivileges()) && limitFileSize();
        })) << (bInPlace ? "in place" : "by rename");

        EXPECT_EQ(ReadBytes(target), kOldBytes);
        EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"list.tvl"})
            << "the temporary file is removed";
    }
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

TEST(PlayListSave, KeepsWhatTheUserSetUpAroundTheFile)
{
    namespace fs = std::filesystem;
    using Folder = const CTempFolder&;
    struct Case
    {
        const char* name;
        std::function<std::string(Folder)> prepare; // returns the name the user saves to
        std::function<void(Folder)> check;
    };
    const std::string longName = std::string(251, 'n') + ".tvl"; // 255 bytes, the most allowed
    const Case cases[] = {
        {"a link: its target gets the list, the link stays",
         [](Folder f) {
             fs::create_directory(f.Path() / "real");
             WriteBytes(f.File("real/list.tvl"), kOldBytes);
             fs::create_symlink("real/list.tvl", f.Path() / "link.tvl");
             return f.File("link.tvl");
         },
         [](Folder f) {
             ASSERT_TRUE(fs::is_symlink(f.Path() / "link.tvl"));
             EXPECT_EQ(fs::read_symlink(f.Path() / "link.tvl"), "real/list.tvl");
             EXPECT_EQ(ReadBytes(f.File("real/list.tvl")), kNewBytes);
             EXPECT_EQ(FolderNames(f.Path() / "real"), std::vector<std::string>{"list.tvl"});
         }},
        {"a chain of links ends at the file",
         [](Folder f) {
             WriteBytes(f.File("list.tvl"), kOldBytes);
             fs::create_symlink(f.File("list.tvl"), f.Path() / "second.tvl");
             fs::create_symlink("second.tvl", f.Path() / "first.tvl");
             return f.File("first.tvl");
         },
         [](Folder f) {
             EXPECT_TRUE(fs::is_symlink(f.Path() / "first.tvl"));
             EXPECT_TRUE(fs::is_symlink(f.Path() / "second.tvl"));
             EXPECT_EQ(ReadBytes(f.File("list.tvl")), kNewBytes);
         }},
        {"a link to a list not made yet makes it",
         [](Folder f) {
             fs::create_symlink("made.tvl", f.Path() / "link.tvl");
             return f.File("link.tvl");
         },
         [](Folder f) {
             EXPECT_TRUE(fs::is_symlink(f.Path() / "link.tvl"));
             EXPECT_EQ(ReadBytes(f.File("made.tvl")), kNewBytes);
         }},
        {"a private file stays private",
         [](Folder f) {
             WriteBytes(f.File("list.tvl"), kOldBytes);
             fs::permissions(f.File("list.tvl"), fs::perms::owner_read | fs::perms::owner_write);
             return f.File("list.tvl");
         },
         [](Folder f) {
             EXPECT_EQ(Mode(f.File("list.tvl")), fs::perms::owner_read | fs::perms::owner_write);
             EXPECT_EQ(ReadBytes(f.File("list.tvl")), kNewBytes);
         }},
        {"a group-readable file keeps its mode",
         [](Folder f) {
             WriteBytes(f.File("list.tvl"), kOldBytes);
             fs::permissions(f.File("list.tvl"), fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read);
             return f.File("list.tvl");
         },
         [](Folder f) {
             EXPECT_EQ(Mode(f.File("list.tvl")),
                       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         }},
        {"a new file gets what the umask allows", [](Folder f) { return f.File("new.tvl"); },
         [](Folder f) {
             EXPECT_EQ(Mode(f.File("new.tvl")),
                       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
             EXPECT_EQ(ReadBytes(f.File("new.tvl")), kNewBytes);
         }},
        {"a hard link: both names hold the new list",
         [](Folder f) {
             WriteBytes(f.File("list.tvl"), kOldBytes);
             fs::create_hard_link(f.File("list.tvl"), f.File("other name.tvl"));
             return f.File("list.tvl");
         },
         [](Folder f) {
             EXPECT_EQ(ReadBytes(f.File("other name.tvl")), kNewBytes);
             EXPECT_EQ(fs::hard_link_count(f.File("list.tvl")), 2u);
         }},
        {"a name of 255 bytes",
         [longName](Folder f) {
             WriteBytes(f.File(longName), kOldBytes);
             return f.File(longName);
         },
         [longName](Folder f) {
             EXPECT_EQ(ReadBytes(f.File(longName)), kNewBytes);
             EXPECT_EQ(FolderNames(f.Path()), std::vector<std::string>{longName});
         }},
    };
    // The umask of the case that makes a new file, given back however the test ends.
    struct CUmask
    {
        mode_t previous = umask(027);
        ~CUmask() { umask(previous); }
    } mask;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempFolder folder;
        const std::string path = c.prepare(folder);
        ASSERT_TRUE(WritePlayListFile(path, NewSongs()));
        c.check(folder);
    }
}

// A save killed at its rename, the moment its temporary file is whole: the old list is still
// there, and a save after that leftover has aged past a minute removes it.
TEST(PlayListSave, AKilledSaveLeavesTheOldListAndNothingThatStays)
{
    if (!StraceWorks())
        GTEST_SKIP() << "strace cannot trace processes here";
    CTempFolder folder;
    const std::string target = folder.File("list.tvl");
    WriteBytes(target, kOldBytes);

    const int status = RunProgram(
        {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
         "inject=rename,renameat,renameat2:signal=KILL", TAVORO_SAVE_PROBE, target, "20000"});
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_EQ(ReadBytes(target), kOldBytes);

    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        std::filesystem::last_write_time(entry.path(),
                                         std::filesystem::file_time_type::clock::now() -
                                             std::chrono::minutes(2));
    ASSERT_TRUE(WritePlayListFile(target, NewSongs()));
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"list.tvl"});
    EXPECT_EQ(ReadBytes(target), kNewBytes);
}

// Only temporary files that no running save holds are taken away, and only those named as the
// saves name them. A fresh one without its lock is a save between its create and its lock
// (two saves in one folder at once): it stays.
TEST(PlayListSave, RemovesOnlyStaleTemporariesOfItsOwnNaming)
{
    CTempFolder folder;
    const std::string prefix = kSaveTemporaryPrefix;
    WriteBytes(folder.File(prefix + "Ab12Cd"), std::string(1 << 20, 'x'));
    std::filesystem::last_write_time(folder.File(prefix + "Ab12Cd"),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::minutes(2));
    WriteBytes(folder.File(prefix + "Fresh0"), "a save about to take its lock");
    WriteBytes(folder.File(prefix + "Held00"), "a save that is still running");
    WriteBytes(folder.File(prefix + "notes.txt"), "the user's own");
    std::filesystem::create_directory(folder.Path() / (prefix + "Dir000"));
    const int held = open(folder.File(prefix + "Held00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    ASSERT_TRUE(WritePlayListFile(folder.File("list.tvl"), NewSongs()));
    close(held);
    EXPECT_EQ(FolderNames(folder.Path()),
              (std::vector<std::string>{prefix + "Dir000", prefix + "Fresh0", prefix + "Held00",
                                        prefix + "notes.txt", "list.tvl"}));
}

// Many saves into one folder at once, each of its own file: none takes another's temporary
// file away, so every one succeeds.
TEST(PlayListSave, SavesSideBySideInOneFolderAllSucceed)
{
    CTempFolder folder;
    constexpr int kSavers = 6;
    constexpr int kSavesEach = 150;
    std::vector<pid_t> savers;
    for (int n = 0; n < kSavers; ++n) {
        const pid_t child = fork();
        if (child == 0) {
            const std::string target = folder.File("list" + std::to_string(n) + ".tvl");
            int nFailed = 0;
            for (int i = 0; i < kSavesEach; ++i)
                nFailed += WritePlayListFile(target, ListOfLength(3)) ? 0 : 1;
            _exit(nFailed == 0 ? 0 : 1);
        }
        savers.push_back(child);
    }
    for (const pid_t child : savers) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    EXPECT_EQ(FolderNames(folder.Path()).size(), static_cast<std::size_t>(kSavers));
}

// The user's own play list made read-only (0444) in a folder the user may write: Save refuses
// it, as a plain write would, and the list stays as it was.
TEST(PlayListSave, AReadOnlyListInAWritableFolderIsNotReplaced)
{
    CTempFolder folder;
    const std::string target = folder.File("list.tvl");
    WriteBytes(target, kOldBytes);
    ASSERT_EQ(chown(target.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);

    EXPECT_FALSE(SaveInChild(target, NewSongs(), [&target] {
        if (!DropRootPrivileges())
            return false;
        // The refusal is the one a plain write meets.
        const int fd = open(target.c_str(), O_WRONLY);
        return fd < 0 && errno == EACCES;
    }));
    EXPECT_EQ(ReadBytes(target), kOldBytes);
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"list.tvl"});
}

// The order of the system calls is what makes a save survive a power cut: the temporary file is
// made exclusively and privately, its data reaches the disk before the rename, and the folder's
// new entry after it.
TEST(PlayListSave, SyncsTheDataBeforeTheRenameAndTheFolderAfterIt)
{
    if (!StraceWorks())
        GTEST_SKIP() << "strace cannot trace processes here";
    CTempFolder folder;
    const std::string target = folder.File("list.tvl");
    WriteBytes(target, kOldBytes);
    const std::string log = folder.File("calls.log");
    // LeakSanitizer cannot run under ptrace: the sanitized build's probe leaves it out.
    const int status =
        RunProgram({"strace", "-f", "-qq", "-E", "ASAN_OPTIONS=detect_leaks=0", "-o", log, "-e",
                    "trace=open,openat,fsync,fdatasync,rename,renameat,renameat2",
                    TAVORO_SAVE_PROBE, target, "10"});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Keep only the calls about this folder and the descriptors they return.
    std::istringstream lines(ReadBytes(log));
    std::vector<std::string> calls;
    std::string temporaryFd;
    std::string folderFd;
    const std::string quotedFolder = "\"" + folder.Path().string();
    for (std::string line; std::getline(lines, line);) {
        const auto result = line.rfind("= ");
        const std::string fd = result == std::string::npos ? "" : line.substr(result + 2);
        if (line.find("open") != std::string::npos &&
            line.find(quotedFolder) != std::string::npos) {
            if (line.find("O_CREAT") != std::string::npos) {
                EXPECT_NE(line.find("O_EXCL"), std::string::npos) << line;
                EXPECT_NE(line.find(", 0600)"), std::string::npos) << line;
                temporaryFd = fd;
                calls.push_back("create temporary");
            } else if (line.find("O_DIRECTORY") != std::string::npos &&
                       std::find(calls.begin(), calls.end(), "rename") != calls.end()) {
                // Before the rename the folder is only listed (for stale temporaries).
                folderFd = fd;
                calls.push_back("open folder");
            }
        } else if (line.find("rename") != std::string::npos) {
            calls.push_back("rename");
        } else if (line.find("sync(") != std::string::npos) {
            const auto open = line.find('(');
            const std::string syncedFd = line.substr(open + 1, line.find(')') - open - 1);
            if (!syncedFd.empty() && syncedFd == temporaryFd)
                calls.push_back("sync temporary");
            else if (!syncedFd.empty() && syncedFd == folderFd)
                calls.push_back("sync folder");
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"create temporary", "sync temporary", "rename",
                                               "open folder", "sync folder"}));
    EXPECT_EQ(ReadBytes(target).substr(0, 8), "/music/n");
}
