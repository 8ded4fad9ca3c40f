// A file system of the tests' own that hangs on purpose: it mirrors a backing folder read-only
// through FUSE and leaves the requests a control file names unanswered, the way a dead NFS,
// SMB or sshfs server leaves them. It speaks the kernel's protocol on /dev/fuse itself (the
// protocol is small and libfuse is one more package), so it needs root and /dev/fuse.
//
//     tavoro_e2e_hangfs BACKING MOUNTPOINT CONTROL [--lifetime SECONDS]
//
// CONTROL is a file outside the mount, read again before every request is answered, so a rule
// written to it (best by renaming a new file into place) holds for every request that comes
// after. One rule a line:
//     lookup NAME        lookups of NAME (a file's or folder's own name, anywhere) hang
//     lookup *           every lookup hangs
//     read BYTES NAME    each opening of NAME serves BYTES bytes in all (re-reads count),
//                        then every read that would pass them hangs; 0: the next read of
//                        every opening hangs, also of one already open
// A hung request is parked and never answered while the others are served, so one stuck
// reader does not hold the rest. Standard output says, a line each (flushed): "ready" once the
// kernel's greeting is answered; "hung lookup NAME pid P" or "hung read NAME at OFFSET size
// BYTES pid P" for each request parked; "interrupted NAME pid P" when the kernel asks to
// interrupt a parked request because its process got a signal (the request stays parked: a
// process killed while it waits stays, uninterruptible, until the connection is aborted); and
// at the end "unmounted, N requests were hung".
//
// It ends on SIGTERM, SIGINT or SIGHUP, when its parent ends, or after its lifetime (600 s
// unless told): it detaches the mount (umount2 MNT_DETACH), aborts the connection through the
// fuse control file system (/sys/fs/fuse/connections/<device minor>/abort; mounted for the
// moment in a private folder when the system has not mounted it), and closes the device, so
// every process stuck on a parked request gets an error and nothing stays mounted. Exit status
// 0 after such an end, 77 when the file system cannot be mounted (no /dev/fuse, not root), 2
// for a wrong command line, 1 for anything else.
#include <linux/fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kExitCannotMount = 77;
constexpr const char* kFsType = "fuse.tavoro-hangfs";

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void Complain(const std::string& line)
{
    std::fprintf(stderr, "tavoro_e2e_hangfs: %s\n", line.c_str());
}

// The rules of the control file, as they stand for the request being answered.
struct SRules
{
    bool bEveryLookup = false;
    std::vector<std::string> lookups;
    std::map<std::string, std::uint64_t> readLimits;

    bool LookupHangs(const std::string& name) const
    {
        if (bEveryLookup)
            return true;
        for (const std::string& hung : lookups)
            if (hung == name)
                return true;
        return false;
    }
};

SRules ReadRules(const std::string& path)
{
    SRules rules;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("lookup ", 0) == 0) {
            const std::string name = line.substr(7);
            if (name == "*")
                rules.bEveryLookup = true;
            else
                rules.lookups.push_back(name);
        } else if (line.rfind("read ", 0) == 0) {
            std::istringstream fields(line.substr(5));
            std::uint64_t nBytes = 0;
            if (fields >> nBytes) {
                std::string name;
                std::getline(fields >> std::ws, name);
                rules.readLimits[name] = nBytes;
            }
        }
    }
    return rules;
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

fuse_attr AttrOf(const struct stat& st, std::uint64_t nNode)
{
    fuse_attr attr{};
    attr.ino = nNode;
    attr.size = static_cast<std::uint64_t>(st.st_size);
    attr.blocks = static_cast<std::uint64_t>(st.st_blocks);
    attr.atime = static_cast<std::uint64_t>(st.st_atim.tv_sec);
    attr.mtime = static_cast<std::uint64_t>(st.st_mtim.tv_sec);
    attr.ctime = static_cast<std::uint64_t>(st.st_ctim.tv_sec);
    attr.atimensec = static_cast<std::uint32_t>(st.st_atim.tv_nsec);
    attr.mtimensec = static_cast<std::uint32_t>(st.st_mtim.tv_nsec);
    attr.ctimensec = static_cast<std::uint32_t>(st.st_ctim.tv_nsec);
    // Read-only: nobody may write through the mirror.
    attr.mode = st.st_mode & ~static_cast<std::uint32_t>(0222);
    attr.nlink = static_cast<std::uint32_t>(st.st_nlink);
    attr.uid = st.st_uid;
    attr.gid = st.st_gid;
    attr.rdev = static_cast<std::uint32_t>(st.st_rdev);
    attr.blksize = static_cast<std::uint32_t>(st.st_blksize);
    return attr;
}

class CHangFs final
{
public:
    CHangFs(std::string szBacking, std::string szMount, std::string szControl)
        : m_szBacking(std::move(szBacking)), m_szMount(std::move(szMount)),
          m_szControl(std::move(szControl))
    {
        m_nodePaths.push_back(""); // node ids start at 1, the root
        m_nodePaths.push_back("");
        m_nodeIds[""] = FUSE_ROOT_ID;
    }
    CHangFs(const CHangFs&) = delete;
    CHangFs& operator=(const CHangFs&) = delete;
    ~CHangFs()
    {
        for (auto& [fh, file] : m_files)
            close(file.fd);
    }

    // Opens the device and mounts; the exit status to end with when it fails, else 0.
    int Mount()
    {
        m_fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (m_fd < 0) {
            Complain("cannot open /dev/fuse: " + std::string(std::strerror(errno)) +
                     " (the hanging file system needs root and /dev/fuse)");
            return kExitCannotMount;
        }
        const std::string options =
            "fd=" + std::to_string(m_fd) + ",rootmode=40000,user_id=0,group_id=0,allow_other";
        if (mount("tavoro-hangfs", m_szMount.c_str(), kFsType, MS_NOSUID | MS_NODEV | MS_RDONLY,
                  options.c_str()) != 0) {
            Complain("cannot mount on " + m_szMount + ": " + std::strerror(errno) +
                     " (the hanging file system needs root and /dev/fuse)");
            return kExitCannotMount;
        }
        m_bMounted = true;
        m_szConnection = ConnectionOfMount();
        return 0;
    }

    // Serves requests until a signal on signalFd or the deadline.
    void Serve(int signalFd, std::chrono::steady_clock::time_point deadline)
    {
        std::vector<char> buffer(FUSE_MIN_READ_BUFFER + kMaxWrite + 4096);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                Say("lifetime over");
                return;
            }
            pollfd fds[2] = {{m_fd, POLLIN, 0}, {signalFd, POLLIN, 0}};
            const int nReady = poll(fds, 2, static_cast<int>(left.count()));
            if (nReady < 0 && errno != EINTR)
                return;
            if (fds[1].revents & POLLIN)
                return;
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
                return;
            if (!(fds[0].revents & POLLIN))
                continue;
            const ssize_t got = read(m_fd, buffer.data(), buffer.size());
            if (got < 0) {
                // ENOENT: the request was interrupted before it was read.
                if (errno == ENOENT || errno == EINTR || errno == EAGAIN)
                    continue;
                if (errno != ENODEV)
                    Complain(std::string("reading the device: ") + std::strerror(errno));
                return; // unmounted or aborted
            }
            if (static_cast<std::size_t>(got) < sizeof(fuse_in_header))
                continue;
            Answer(buffer.data(), static_cast<std::size_t>(got));
        }
    }

    // Detaches the mount, aborts the connection so every parked request fails, and closes the
    // device.
    void End()
    {
        const bool bWasMounted = m_bMounted;
        if (m_bMounted && umount2(m_szMount.c_str(), MNT_DETACH) != 0)
            Complain("cannot detach " + m_szMount + ": " + std::strerror(errno));
        m_bMounted = false;
        if (!m_szConnection.empty())
            AbortConnection();
        if (m_fd >= 0)
            close(m_fd); // the last device of a connection aborts it too
        m_fd = -1;
        if (bWasMounted)
            Say("unmounted, " + std::to_string(m_hung.size()) + " requests were hung");
    }

private:
    static constexpr std::uint32_t kMaxWrite = 128 * 1024;

    struct SOpenFile
    {
        int fd = -1;
        std::string szName;
        std::uint64_t nServed = 0;
    };
    struct SHung
    {
        std::uint64_t nUnique;
        std::string szName;
        std::uint32_t nPid;
    };

    // The device number of the new mount, from the mount table ("0:NN"), names the
    // connection's folder in the control file system: NN.
    std::string ConnectionOfMount() const
    {
        std::ifstream table("/proc/self/mountinfo");
        std::string line;
        std::string found;
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string id, parent, device, root, point;
            fields >> id >> parent >> device >> root >> point;
            if (point == m_szMount &&
                line.find(std::string(" - ") + kFsType + " ") != std::string::npos)
                found = device.substr(device.find(':') + 1); // the last one is ours
        }
        return found;
    }

    void AbortConnection()
    {
        if (WriteAbort("/sys/fs/fuse/connections"))
            return;
        // The control file system is not mounted here: mount it for the moment in a private
        // folder (it is one file system, wherever it is mounted).
        char folder[] = "/tmp/tavoro-fusectl.XXXXXX";
        if (!mkdtemp(folder))
            return;
        if (mount("fusectl", folder, "fusectl", 0, nullptr) == 0) {
            WriteAbort(folder);
            umount2(folder, MNT_DETACH);
        } else {
            Complain(std::string("cannot mount the fuse control file system: ") +
                     std::strerror(errno) + "; closing the device aborts the connection");
        }
        rmdir(folder);
    }

    bool WriteAbort(const std::string& szControlFs) const
    {
        const std::string path = szControlFs + "/" + m_szConnection + "/abort";
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool bDone = write(fd, "1", 1) == 1;
        close(fd);
        if (bDone)
            Say("connection " + m_szConnection + " aborted");
        return bDone;
    }

    void Reply(std::uint64_t nUnique, int nError, const void* data = nullptr, std::size_t nSize = 0)
    {
        fuse_out_header header{};
        header.len = static_cast<std::uint32_t>(sizeof header + nSize);
        header.error = -nError;
        header.unique = nUnique;
        iovec parts[2] = {{&header, sizeof header}, {const_cast<void*>(data), nSize}};
        // ENOENT: the request was interrupted and is gone; nothing to do.
        if (writev(m_fd, parts, nSize ? 2 : 1) < 0 && errno != ENOENT)
            Complain(std::string("writing a reply: ") + std::strerror(errno));
    }

    void Park(const fuse_in_header& in, const std::string& szKind, const std::string& szName,
              const std::string& szDetail = {})
    {
        m_hung.push_back({in.unique, szName, in.pid});
        Say("hung " + szKind + " " + szName + szDetail + " pid " + std::to_string(in.pid));
    }

    std::string BackingPath(const std::string& szRelative) const
    {
        return szRelative.empty() ? m_szBacking : m_szBacking + "/" + szRelative;
    }

    std::uint64_t NodeOf(const std::string& szRelative)
    {
        const auto found = m_nodeIds.find(szRelative);
        if (found != m_nodeIds.end())
            return found->second;
        m_nodePaths.push_back(szRelative);
        const std::uint64_t nNode = m_nodePaths.size() - 1;
        m_nodeIds[szRelative] = nNode;
        return nNode;
    }

    bool PathOf(std::uint64_t nNode, std::string& szRelative) const
    {
        if (nNode == 0 || nNode >= m_nodePaths.size())
            return false;
        szRelative = m_nodePaths[nNode];
        return true;
    }

    void Answer(const char* request, std::size_t nSize)
    {
        fuse_in_header in;
        std::memcpy(&in, request, sizeof in);
        const char* arg = request + sizeof in;
        const std::size_t nArg = nSize - sizeof in;
        switch (in.opcode) {
        case FUSE_INIT:
            AnswerInit(in, arg, nArg);
            break;
        case FUSE_LOOKUP:
            AnswerLookup(in, std::string(arg, strnlen(arg, nArg)));
            break;
        case FUSE_GETATTR:
            AnswerGetAttr(in);
            break;
        case FUSE_OPEN:
            AnswerOpen(in, arg, nArg);
            break;
        case FUSE_READ:
            AnswerRead(in, arg, nArg);
            break;
        case FUSE_RELEASE:
            AnswerRelease(in, arg, nArg, false);
            break;
        case FUSE_OPENDIR:
            AnswerOpenDir(in);
            break;
        case FUSE_READDIR:
            AnswerReadDir(in, arg, nArg);
            break;
        case FUSE_RELEASEDIR:
            AnswerRelease(in, arg, nArg, true);
            break;
        case FUSE_FLUSH:
            Reply(in.unique, 0);
            break;
        case FUSE_STATFS:
            AnswerStatFs(in);
            break;
        case FUSE_INTERRUPT:
            NoteInterrupt(arg, nArg);
            break;
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
            break; // no answer; node ids are kept for the file system's life
        case FUSE_DESTROY:
            Reply(in.unique, 0);
            break;
        default:
            Reply(in.unique, ENOSYS);
            break;
        }
    }

    void AnswerInit(const fuse_in_header& in, const char* arg, std::size_t nArg)
    {
        fuse_init_in init{};
        std::memcpy(&init, arg, std::min(nArg, sizeof init));
        fuse_init_out out{};
        out.major = FUSE_KERNEL_VERSION;
        if (init.major != FUSE_KERNEL_VERSION) {
            // The kernel asks again with our major version when it speaks it.
            Reply(in.unique, 0, &out, 8);
            return;
        }
        out.minor = std::min<std::uint32_t>(init.minor, FUSE_KERNEL_MINOR_VERSION);
        out.max_readahead = init.max_readahead;
        // Lookups in one folder must not wait for each other: a hung one would hold the rest.
        out.flags = init.flags & FUSE_PARALLEL_DIROPS;
        out.max_write = kMaxWrite;
        out.time_gran = 1;
        Reply(in.unique, 0, &out, sizeof out);
        Say("ready");
    }

    void AnswerLookup(const fuse_in_header& in, const std::string& szName)
    {
        std::string szParent;
        if (!PathOf(in.nodeid, szParent)) {
            Reply(in.unique, ESTALE);
            return;
        }
        if (ReadRules(m_szControl).LookupHangs(szName)) {
            Park(in, "lookup", szName);
            return;
        }
        const std::string szRelative = szParent.empty() ? szName : szParent + "/" + szName;
        struct stat st;
        if (lstat(BackingPath(szRelative).c_str(), &st) != 0) {
            Reply(in.unique, errno);
            return;
        }
        fuse_entry_out out{};
        out.nodeid = NodeOf(szRelative);
        // No caching of names or attributes: every use of a path asks again, so a rule written
        // while the file system runs holds at once.
        out.attr = AttrOf(st, out.nodeid);
        Reply(in.unique, 0, &out, sizeof out);
    }

    void AnswerGetAttr(const fuse_in_header& in)
    {
        std::string szRelative;
        struct stat st;
        if (!PathOf(in.nodeid, szRelative)) {
            Reply(in.unique, ESTALE);
            return;
        }
        if (lstat(BackingPath(szRelative).c_str(), &st) != 0) {
            Reply(in.unique, errno);
            return;
        }
        fuse_attr_out out{};
        out.attr = AttrOf(st, in.nodeid);
        Reply(in.unique, 0, &out, sizeof out);
    }

    void AnswerOpen(const fuse_in_header& in, const char* arg, std::size_t nArg)
    {
        fuse_open_in open_in{};
        std::memcpy(&open_in, arg, std::min(nArg, sizeof open_in));
        std::string szRelative;
        if (!PathOf(in.nodeid, szRelative)) {
            Reply(in.unique, ESTALE);
            return;
        }
        if ((open_in.flags & O_ACCMODE) != O_RDONLY) {
            Reply(in.unique, EROFS);
            return;
        }
        const int fd = open(BackingPath(szRelative).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Reply(in.unique, errno);
            return;
        }
        const std::uint64_t nHandle = ++m_nLastHandle;
        m_files[nHandle] = {fd, BaseName(szRelative), 0};
        fuse_open_out out{};
        out.fh = nHandle;
        // Every read comes here as the reader asked for it, nothing from the page cache, so
        // "hang after N bytes" means the bytes the reader got.
        out.open_flags = FOPEN_DIRECT_IO;
        Reply(in.unique, 0, &out, sizeof out);
    }

    void AnswerRead(const fuse_in_header& in, const char* arg, std::size_t nArg)
    {
        fuse_read_in read_in{};
        std::memcpy(&read_in, arg, std::min(nArg, sizeof read_in));
        const auto found = m_files.find(read_in.fh);
        if (found == m_files.end()) {
            Reply(in.unique, EBADF);
            return;
        }
        SOpenFile& file = found->second;
        const SRules rules = ReadRules(m_szControl);
        const auto limit = rules.readLimits.find(file.szName);
        if (limit != rules.readLimits.end() && file.nServed + read_in.size > limit->second) {
            Park(in, "read", file.szName,
                 " at " + std::to_string(read_in.offset) + " size " + std::to_string(read_in.size));
            return;
        }
        std::vector<char> data(read_in.size);
        const ssize_t got =
            pread(file.fd, data.data(), data.size(), static_cast<off_t>(read_in.offset));
        if (got < 0) {
            Reply(in.unique, errno);
            return;
        }
        file.nServed += static_cast<std::uint64_t>(got);
        Reply(in.unique, 0, data.data(), static_cast<std::size_t>(got));
    }

    void AnswerRelease(const fuse_in_header& in, const char* arg, std::size_t nArg, bool bFolder)
    {
        fuse_release_in release{};
        std::memcpy(&release, arg, std::min(nArg, sizeof release));
        if (bFolder) {
            m_folders.erase(release.fh);
        } else {
            const auto found = m_files.find(release.fh);
            if (found != m_files.end()) {
                close(found->second.fd);
                m_files.erase(found);
            }
        }
        Reply(in.unique, 0);
    }

    void AnswerOpenDir(const fuse_in_header& in)
    {
        std::string szRelative;
        if (!PathOf(in.nodeid, szRelative)) {
            Reply(in.unique, ESTALE);
            return;
        }
        DIR* dir = opendir(BackingPath(szRelative).c_str());
        if (!dir) {
            Reply(in.unique, errno);
            return;
        }
        // The listing is taken whole at the opening; READDIR hands it out from an offset.
        std::vector<dirent> entries;
        while (const dirent* entry = readdir(dir))
            entries.push_back(*entry);
        closedir(dir);
        const std::uint64_t nHandle = ++m_nLastHandle;
        m_folders[nHandle] = std::move(entries);
        fuse_open_out out{};
        out.fh = nHandle;
        Reply(in.unique, 0, &out, sizeof out);
    }

    void AnswerReadDir(const fuse_in_header& in, const char* arg, std::size_t nArg)
    {
        fuse_read_in read_in{};
        std::memcpy(&read_in, arg, std::min(nArg, sizeof read_in));
        const auto found = m_folders.find(read_in.fh);
        if (found == m_folders.end()) {
            Reply(in.unique, EBADF);
            return;
        }
        std::vector<char> out;
        for (std::size_t i = read_in.offset; i < found->second.size(); ++i) {
            const dirent& entry = found->second[i];
            const std::size_t nName = std::strlen(entry.d_name);
            const std::size_t nRecord = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + nName);
            if (out.size() + nRecord > read_in.size)
                break;
            const std::size_t at = out.size();
            out.resize(at + nRecord, 0);
            fuse_dirent record{};
            record.ino = entry.d_ino;
            record.off = i + 1;
            record.namelen = static_cast<std::uint32_t>(nName);
            record.type = entry.d_type;
            std::memcpy(out.data() + at, &record, FUSE_NAME_OFFSET);
            std::memcpy(out.data() + at + FUSE_NAME_OFFSET, entry.d_name, nName);
        }
        Reply(in.unique, 0, out.data(), out.size());
    }

    void AnswerStatFs(const fuse_in_header& in)
    {
        struct statvfs st;
        if (statvfs(m_szBacking.c_str(), &st) != 0) {
            Reply(in.unique, errno);
            return;
        }
        fuse_statfs_out out{};
        out.st.blocks = st.f_blocks;
        out.st.bfree = st.f_bfree;
        out.st.bavail = st.f_bavail;
        out.st.files = st.f_files;
        out.st.ffree = st.f_ffree;
        out.st.bsize = static_cast<std::uint32_t>(st.f_bsize);
        out.st.namelen = static_cast<std::uint32_t>(st.f_namemax);
        out.st.frsize = static_cast<std::uint32_t>(st.f_frsize);
        Reply(in.unique, 0, &out, sizeof out);
    }

    // The kernel asks to give up a request whose process got a signal. A dead server never
    // answers that either: the request stays parked, and the line says whose it was.
    void NoteInterrupt(const char* arg, std::size_t nArg)
    {
        fuse_interrupt_in interrupt{};
        std::memcpy(&interrupt, arg, std::min(nArg, sizeof interrupt));
        for (const SHung& hung : m_hung)
            if (hung.nUnique == interrupt.unique)
                Say("interrupted " + hung.szName + " pid " + std::to_string(hung.nPid));
    }

    std::string m_szBacking;
    std::string m_szMount;
    std::string m_szControl;
    int m_fd = -1;
    bool m_bMounted = false;
    std::string m_szConnection;
    std::vector<std::string> m_nodePaths;
    std::map<std::string, std::uint64_t> m_nodeIds;
    std::uint64_t m_nLastHandle = 0;
    std::map<std::uint64_t, SOpenFile> m_files;
    std::map<std::uint64_t, std::vector<dirent>> m_folders;
    std::vector<SHung> m_hung;
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: tavoro_e2e_hangfs BACKING MOUNTPOINT CONTROL [--lifetime SECONDS]\n");
    return 2;
}

std::string Absolute(const char* path)
{
    char* resolved = realpath(path, nullptr);
    if (!resolved)
        return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 6)
        return Usage();
    long nLifetime = 600;
    if (argc == 6) {
        if (std::strcmp(argv[4], "--lifetime") != 0)
            return Usage();
        nLifetime = std::strtol(argv[5], nullptr, 10);
        if (nLifetime <= 0)
            return Usage();
    }
    const std::string szBacking = Absolute(argv[1]);
    const std::string szMount = Absolute(argv[2]);
    if (szBacking.empty() || szMount.empty()) {
        Complain("the backing folder and the mount point must exist");
        return 2;
    }
    // The control file need not exist yet; its folder must, and outside the mount.
    const std::string szControl = argv[3];

    // Signals that end it are read from a descriptor, between requests.
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGTERM);
    sigaddset(&endings, SIGINT);
    sigaddset(&endings, SIGHUP);
    sigprocmask(SIG_BLOCK, &endings, nullptr);
    const int signalFd = signalfd(-1, &endings, SFD_CLOEXEC);
    const pid_t parent = getppid();
    // A scenario that is itself killed still takes the mount with it: its end is a SIGTERM.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        return 0;

    CHangFs fs(szBacking, szMount, szControl);
    if (const int status = fs.Mount(); status != 0) {
        fs.End();
        return status;
    }
    fs.Serve(signalFd, std::chrono::steady_clock::now() + std::chrono::seconds(nLifetime));
    fs.End();
    return 0;
}
