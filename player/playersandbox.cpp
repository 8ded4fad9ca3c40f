#include "player/playersandbox.h"

#include "player/sanitizedbuild.h"
#include "support/filedescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#ifdef __linux__
#include <dlfcn.h>
#include <linux/landlock.h>
#include <seccomp.h>
#include <sys/auxv.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#endif

namespace {

// Landlock's rights by the ABI that brought them. Debian 12's kernel headers describe ABI 2
// only, so the later ones are written out here, with the kernel's values.
constexpr std::uint64_t kFsExecute = 1ull << 0;
constexpr std::uint64_t kFsWriteFile = 1ull << 1;
constexpr std::uint64_t kFsReadFile = 1ull << 2;
constexpr std::uint64_t kFsReadDir = 1ull << 3;
constexpr std::uint64_t kFsRemoveFile = 1ull << 5;
constexpr std::uint64_t kFsMakeReg = 1ull << 8;
constexpr std::uint64_t kFsAbi1 = (1ull << 13) - 1;           // execute .. make_sym
constexpr std::uint64_t kFsRefer = 1ull << 13;                // ABI 2
constexpr std::uint64_t kFsTruncate = 1ull << 14;             // ABI 3
constexpr std::uint64_t kFsIoctlDev = 1ull << 15;             // ABI 5
constexpr std::uint64_t kNetBindTcp = 1ull << 0;              // ABI 4
constexpr std::uint64_t kNetConnectTcp = 1ull << 1;           // ABI 4
constexpr std::uint64_t kScopeAbstractUnixSocket = 1ull << 0; // ABI 6
constexpr std::uint64_t kScopeSignal = 1ull << 1;             // ABI 6
// The newest ABI whose rights are known here (7 adds only the logging of refusals).
constexpr int kNewestKnownAbi = 7;

#ifdef __linux__

// struct landlock_ruleset_attr as ABI 6 has it. An older kernel takes it whole as long as the
// fields it does not know are zero.
struct CLandlockRuleset
{
    std::uint64_t nHandledFs;
    std::uint64_t nHandledNet;
    std::uint64_t nScoped;
};

int LandlockCreateRuleset(const CLandlockRuleset* ruleset, std::size_t size, unsigned flags)
{
    return static_cast<int>(syscall(SYS_landlock_create_ruleset, ruleset, size, flags));
}

// Allows rights beneath the open file or folder; false when the kernel refuses the rule.
bool AddPathRule(int rulesetFd, int pathFd, std::uint64_t rights)
{
    landlock_path_beneath_attr rule = {};
    rule.allowed_access = rights;
    rule.parent_fd = pathFd;
    return syscall(SYS_landlock_add_rule, rulesetFd, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
}

// The same for the file or folder at path (followed where it is a link); false too when it
// cannot be opened.
bool AddPathRule(int rulesetFd, const std::string& path, std::uint64_t rights)
{
    const CFileDescriptor file(open(path.c_str(), O_PATH | O_CLOEXEC));
    return file.IsOpen() && AddPathRule(rulesetFd, file.Get(), rights);
}

// The threads of this process; 0 when /proc cannot tell.
int ThreadCount()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(tasks);
    return count;
}

// The Landlock ruleset of the plan, enforced on the calling thread (and every thread it starts
// afterwards); the ABI enforced, 0 with why when none is.
int EnforceLandlock(const CSandboxPlan& plan, std::string& why)
{
    const int abi = KernelLandlockAbi();
    if (abi <= 0) {
        why = "the kernel offers no Landlock";
        return 0;
    }
    if (const int threads = ThreadCount(); threads > 1) {
        why = "Landlock left out: " + std::to_string(threads) + " threads already run";
        return 0;
    }
    const CLandlockRights rights = LandlockRightsFor(abi);
    const CLandlockRuleset ruleset = {rights.nHandledFs, rights.nHandledNet, rights.nScoped};
    const CFileDescriptor rulesetFd(LandlockCreateRuleset(&ruleset, sizeof ruleset, 0));
    if (!rulesetFd.IsOpen()) {
        why = std::string("the Landlock ruleset was refused: ") + std::strerror(errno);
        return 0;
    }
    if (!AddPathRule(rulesetFd.Get(), "/", rights.nRead)) {
        why = std::string("Landlock refused reading the file system: ") + std::strerror(errno);
        return 0;
    }
    // A folder that has gone since the plan was made is simply not opened: nothing is written
    // there.
    if (plan.nPictureFolderFd >= 0)
        AddPathRule(rulesetFd.Get(), plan.nPictureFolderFd, rights.nWriteFiles);
    for (const std::string& folder : plan.fileFolders)
        AddPathRule(rulesetFd.Get(), folder, rights.nWriteFiles);
    for (const std::string& folder : plan.deviceFolders)
        AddPathRule(rulesetFd.Get(), folder, rights.nDriveDevices);
    for (const std::string& program : plan.programs)
        AddPathRule(rulesetFd.Get(), program, rights.nRun);
    if (syscall(SYS_landlock_restrict_self, rulesetFd.Get(), 0) != 0) {
        why = std::string("Landlock was not enforced: ") + std::strerror(errno);
        return 0;
    }
    return abi;
}

struct CSeccompRelease
{
    void operator()(scmp_filter_ctx filter) const { seccomp_release(filter); }
};

// The system calls no decoder makes. Named, so a call this libseccomp does not know is left
// out rather than failing the filter.
constexpr const char* kRefusedCalls[] = {
    // running another program
    "execve", "execveat",
    // reading or changing another process
    "ptrace", "process_vm_readv", "process_vm_writev",
    // the mount family, and the namespaces in which mounts would be the player's own
    "mount", "umount2", "pivot_root", "chroot", "open_tree", "move_mount", "fsopen", "fsconfig",
    "fsmount", "fspick", "mount_setattr", "unshare", "setns",
    // the kernel's own facilities
    "kexec_load", "kexec_file_load", "bpf", "perf_event_open", "keyctl", "add_key", "request_key",
    "personality", "userfaultfd"};

// Whether the call is left to the sanitized build's run-time: its leak check stops the threads
// with ptrace (from a child of the player, inside the same Landlock domain, which still keeps
// any other process out of its reach), and it runs its symbolizer to name a report's frames
// (Landlock lets it run that program and no other).
bool IsLeftToTheSanitizer(const char* call)
{
    return kSanitizedPlayer &&
           (std::strcmp(call, "ptrace") == 0 || std::strcmp(call, "execve") == 0);
}

// The seccomp filter, on every thread of the process; false with why when it is not in force.
bool LoadSeccompFilter(std::string& why)
{
    const std::unique_ptr<void, CSeccompRelease> filter(seccomp_init(SCMP_ACT_ALLOW));
    if (!filter) {
        why = "the seccomp filter could not be made";
        return false;
    }
    const std::uint32_t refuse = SCMP_ACT_ERRNO(EPERM);
    bool bMade = seccomp_attr_set(filter.get(), SCMP_FLTATR_CTL_TSYNC, 1) == 0 &&
                 seccomp_attr_set(filter.get(), SCMP_FLTATR_ACT_BADARCH, refuse) == 0;
    for (const char* call : kRefusedCalls) {
        const int number = seccomp_syscall_resolve_name(call);
        if (number != __NR_SCMP_ERROR && !IsLeftToTheSanitizer(call))
            bMade = bMade && seccomp_rule_add(filter.get(), refuse, number, 0) == 0;
    }
    bMade = bMade &&
            seccomp_rule_add(filter.get(), refuse, SCMP_SYS(socket), 1,
                             SCMP_A0(SCMP_CMP_NE, static_cast<scmp_datum_t>(AF_UNIX), 0)) == 0 &&
            // Characters pushed into the terminal the jukebox was started from would be read by
            // its shell as typed.
            seccomp_rule_add(
                filter.get(), refuse, SCMP_SYS(ioctl), 1,
                SCMP_A1(SCMP_CMP_MASKED_EQ, 0xffffffffu, static_cast<scmp_datum_t>(TIOCSTI))) == 0;
    if (!bMade) {
        why = "the seccomp filter could not be made";
        return false;
    }
    if (const int error = seccomp_load(filter.get()); error != 0) {
        why = std::string("the seccomp filter was refused (") + std::strerror(-error) + ")";
        return false;
    }
    return true;
}

// In the sanitized build, the folder the sanitizers write their reports into (log_path in their
// options), so that a report of the sandboxed player still reaches it.
void AddSanitizerReportFolders(std::vector<std::string>& folders)
{
    for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        const char* value = std::getenv(variable);
        const std::string options = value ? value : "";
        const std::size_t at = options.find("log_path=");
        if (at == std::string::npos || (at > 0 && options[at - 1] != ':' && options[at - 1] != ' '))
            continue;
        const std::size_t begin = at + std::strlen("log_path=");
        const std::string path = options.substr(begin, options.find_first_of(": ", begin) - begin);
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0)
            folders.push_back(path.substr(0, slash));
    }
}

// In the sanitized build, the symbolizer its run-time starts (llvm-symbolizer, found on the
// PATH as the run-time finds it) and the dynamic loader that runs it.
void AddSanitizerPrograms(std::vector<std::string>& programs)
{
    const char* named = std::getenv("ASAN_SYMBOLIZER_PATH");
    if (named && *named) {
        programs.push_back(named);
    } else if (const char* path = std::getenv("PATH")) {
        const std::string folders = path;
        for (std::size_t begin = 0; begin <= folders.size();) {
            const std::size_t end = std::min(folders.find(':', begin), folders.size());
            const std::string candidate = folders.substr(begin, end - begin) + "/llvm-symbolizer";
            if (access(candidate.c_str(), X_OK) == 0) {
                programs.push_back(candidate);
                break;
            }
            begin = end + 1;
        }
    }
    Dl_info loader = {};
    const auto base = getauxval(AT_BASE);
    if (base != 0 && dladdr(reinterpret_cast<void*>(base), &loader) != 0 && loader.dli_fname)
        programs.push_back(loader.dli_fname);
}

#endif // __linux__

} // namespace

CLandlockRights LandlockRightsFor(int abi)
{
    CLandlockRights rights;
    if (abi <= 0)
        return rights;
    abi = std::min(abi, kNewestKnownAbi);
    rights.nHandledFs = kFsAbi1 | (abi >= 2 ? kFsRefer : 0) | (abi >= 3 ? kFsTruncate : 0) |
                        (abi >= 5 ? kFsIoctlDev : 0);
    rights.nHandledNet = abi >= 4 ? (kNetBindTcp | kNetConnectTcp) : 0;
    rights.nScoped = abi >= 6 ? (kScopeAbstractUnixSocket | kScopeSignal) : 0;
    rights.nRead = kFsReadFile | kFsReadDir;
    rights.nWriteFiles =
        (kFsReadFile | kFsReadDir | kFsWriteFile | kFsMakeReg | kFsRemoveFile | kFsTruncate) &
        rights.nHandledFs;
    rights.nDriveDevices =
        (kFsReadFile | kFsReadDir | kFsWriteFile | kFsIoctlDev) & rights.nHandledFs;
    rights.nRun = kFsExecute | kFsReadFile;
    return rights;
}

int KernelLandlockAbi()
{
#ifdef __linux__
    const int abi = LandlockCreateRuleset(nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi > 0 ? abi : 0;
#else
    return 0;
#endif
}

CSandboxPlan PlayerSandboxPlan(int pictureFolderFd)
{
    CSandboxPlan plan;
    plan.nPictureFolderFd = pictureFolderFd;
    const auto addFolder = [](std::vector<std::string>& list, const std::string& folder) {
        struct stat info = {};
        if (!folder.empty() && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            list.push_back(folder);
    };
    // The PulseAudio client shares memory with its server through files in /dev/shm where it
    // does not use memfd. It writes nothing in its runtime folder while a server runs (it only
    // connects to the socket there, which takes no right of the file system), nor does
    // PipeWire's client: that folder stays read-only, and a hostile file cannot remove the
    // server's socket.
    addFolder(plan.fileFolders, "/dev/shm");
    addFolder(plan.deviceFolders, "/dev/snd");
#ifdef __linux__
    if (kSanitizedPlayer) {
        AddSanitizerReportFolders(plan.fileFolders);
        AddSanitizerPrograms(plan.programs);
    }
#endif
    return plan;
}

CSandboxOutcome EnterSandbox(const CSandboxPlan& plan)
{
    CSandboxOutcome outcome;
#ifdef __linux__
    outcome.bNoNewPrivileges = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
    if (!outcome.bNoNewPrivileges) {
        outcome.why = std::string("no new privileges was refused: ") + std::strerror(errno);
        return outcome;
    }
    std::string whyNoLandlock;
    outcome.nLandlockAbi = EnforceLandlock(plan, whyNoLandlock);
    std::string whyNoSeccomp;
    outcome.bSeccomp = LoadSeccompFilter(whyNoSeccomp);
    outcome.why = whyNoLandlock;
    if (!whyNoSeccomp.empty())
        outcome.why += (outcome.why.empty() ? "" : "; ") + whyNoSeccomp;
#else
    (void)plan;
    outcome.why = "this system offers no sandbox the player knows";
#endif
    return outcome;
}

std::string DescribeSandbox(const CSandboxOutcome& outcome)
{
    std::string parts;
    const auto add = [&parts](const std::string& part) {
        parts += (parts.empty() ? "" : ", ") + part;
    };
    if (outcome.bNoNewPrivileges)
        add("no new privileges");
    if (outcome.bSeccomp)
        add("seccomp");
    if (outcome.nLandlockAbi > 0)
        add("Landlock ABI " + std::to_string(outcome.nLandlockAbi));
    if (!outcome.bSeccomp && outcome.nLandlockAbi == 0)
        return "The player plays unconfined: " + outcome.why + ".";
    if (outcome.IsWhole())
        return "The player is sandboxed: " + parts + ".";
    return "The player is sandboxed in part (" + parts + "): " + outcome.why + ".";
}
