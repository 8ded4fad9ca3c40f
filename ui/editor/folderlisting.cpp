#include "ui/editor/folderlisting.h"

#include "library/naturalorder.h"

#include <QCoreApplication>
#include <QPointer>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <thread>
#include <utility>

struct CFolderReadTicket
{
    // Cleared when the reader no longer wants this read; the thread stops at its next name.
    std::atomic<bool> bWanted{true};
    // Read and written on the window's thread only.
    QPointer<CFolderReader> reader;
};

namespace {
using CEntries = std::vector<CFolderEntry>;
using CShared = std::shared_ptr<const CEntries>;

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The entries shown so far and the new ones, in order, as a new snapshot: the one shown stays as
// it is for the window's thread.
CShared Merged(const CShared& shown, CEntries found)
{
    std::sort(found.begin(), found.end(), ListedBefore);
    if (shown->empty())
        return std::make_shared<const CEntries>(std::move(found));
    CEntries merged;
    merged.reserve(shown->size() + found.size());
    std::merge(shown->begin(), shown->end(), std::make_move_iterator(found.begin()),
               std::make_move_iterator(found.end()), std::back_inserter(merged), ListedBefore);
    return std::make_shared<const CEntries>(std::move(merged));
}
} // namespace

bool ListedBefore(const CFolderEntry& a, const CFolderEntry& b)
{
    if (a.bFolder != b.bFolder)
        return a.bFolder;
    return CompareNaturally(a.name, b.name) < 0;
}

bool HasSuffix(std::string_view name, std::string_view suffix)
{
    if (name.size() < suffix.size() + 1 || name[name.size() - suffix.size() - 1] != '.')
        return false;
    const std::string_view end = name.substr(name.size() - suffix.size());
    return std::equal(end.begin(), end.end(), suffix.begin(), suffix.end(),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

namespace {
// The priority of a reading thread: below the window's thread (0).
constexpr int kReadingNice = 10;

using CTicketPtr = std::shared_ptr<CFolderReadTicket>;
using CClock = std::chrono::steady_clock;

// From the reading thread: the snapshot goes to the window's thread, where it reaches the reader
// if the reader still wants it. The application object outlives every dialog.
void Deliver(const CTicketPtr& ticket, CFolderSnapshot snapshot)
{
    if (!ticket->bWanted)
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [ticket, snapshot = std::move(snapshot)] {
            if (ticket->bWanted && ticket->reader)
                emit ticket->reader->SnapshotRead(snapshot);
        },
        Qt::QueuedConnection);
}

// The reading thread's work. It may wait for ever on a folder or a name that does not answer:
// only this thread waits.
void ReadFolder(const std::string& folder, const std::string& suffix, const CTicketPtr& ticket)
{
    CShared shown = std::make_shared<const CEntries>();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Deliver(ticket, {shown, true, errno});
        return;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        Deliver(ticket, {shown, true, error});
        return;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, &::closedir);

    CEntries found;
    auto nextSnapshot = CClock::now() + CFolderReader::kFirstSnapshotAfter;
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* item = ::readdir(dir);
        if (!item) {
            error = errno;
            break;
        }
        if (!ticket->bWanted)
            return;
        const char* name = item->d_name;
        if (name[0] == '.')
            continue;
        bool bFolder = item->d_type == DT_DIR;
        bool bFile = item->d_type == DT_REG;
        if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
            // The listing does not say what this is: a link may lead to a folder or a file.
            struct stat info = {};
            if (::fstatat(::dirfd(dir), name, &info, 0) != 0)
                continue;
            bFolder = S_ISDIR(info.st_mode);
            bFile = S_ISREG(info.st_mode);
        }
        if (bFolder || (bFile && HasSuffix(name, suffix)))
            found.push_back({name, bFolder});
        if (CClock::now() >= nextSnapshot) {
            shown = Merged(shown, std::move(found));
            found = {};
            Deliver(ticket, {shown, false, 0});
            nextSnapshot = CClock::now() + CFolderReader::kSnapshotEvery;
        }
    }
    Deliver(ticket, {Merged(shown, std::move(found)), true, error});
}
} // namespace

CFolderReader::CFolderReader(QObject* parent) : QObject(parent) {}

CFolderReader::~CFolderReader()
{
    if (m_ticket)
        m_ticket->bWanted = false;
}

void CFolderReader::Read(const std::string& folder, const std::string& suffix)
{
    if (m_ticket)
        m_ticket->bWanted = false;
    m_ticket = std::make_shared<CFolderReadTicket>();
    m_ticket->reader = this;
    std::thread([folder, suffix, ticket = m_ticket] {
        // A large folder keeps this thread busy for a while (100,000 names: about 0.2 s of a
        // core): it gives way to the window's thread, which must answer within half a second
        // on a busy machine too. (On Linux each thread has a priority of its own.)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kReadingNice);
        ReadFolder(folder, suffix, ticket);
    }).detach();
}
