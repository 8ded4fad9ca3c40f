#pragma once

#include <QObject>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One name a file dialog shows of a folder, in the file system's bytes.
struct CFolderEntry
{
    std::string name;
    bool bFolder = false;

    bool operator==(const CFolderEntry& other) const
    {
        return name == other.name && bFolder == other.bFolder;
    }
};

// Folders first, then files, each in name order as file managers show it.
bool ListedBefore(const CFolderEntry& a, const CFolderEntry& b);

// True when name ends in "." and suffix, in any letter case of its ASCII letters.
bool HasSuffix(std::string_view name, std::string_view suffix);

// What a file dialog has read of a folder so far: its folders and the files its filter shows,
// in ListedBefore order. A snapshot is never changed once made, so the window's thread keeps it
// while the reading thread goes on with the next.
struct CFolderSnapshot
{
    std::shared_ptr<const std::vector<CFolderEntry>> entries;
    // Read to its end (or given up: nError).
    bool bDone = false;
    // The error of a folder that cannot be opened or read on (errno), 0 otherwise.
    int nError = 0;
};

// The share of one read between the reader and its thread.
struct CFolderReadTicket;

// Reads folders for a file dialog on threads of its own, so that a folder of 100,000 names, or
// one on a mount that does not answer, never holds the window: the window's thread only takes
// the snapshots. Hidden names (a leading dot) are left out; so are FIFOs, sockets, devices and
// broken links, which no dialog of the jukebox can use. The type of each name comes from the
// listing; only a link, or a name whose type the file system does not give, is looked up.
class CFolderReader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CFolderReader)

public:
    // The first snapshot of a folder that takes longer to read comes after this, the next ones
    // at most this often, and the last one when the folder has been read.
    static constexpr std::chrono::milliseconds kFirstSnapshotAfter{100};
    static constexpr std::chrono::milliseconds kSnapshotEvery{300};

    explicit CFolderReader(QObject* parent = nullptr);
    // What the threads still find is dropped; a thread held by a folder that does not answer
    // ends whenever the folder lets it.
    ~CFolderReader() override;

    // Starts reading folder (the file system's bytes), keeping the folders and the files whose
    // names have the suffix; what an earlier read finds from now on is dropped.
    void Read(const std::string& folder, const std::string& suffix);

signals:
    // On the window's thread, for the latest Read only.
    void SnapshotRead(const CFolderSnapshot& snapshot);

private:
    std::shared_ptr<CFolderReadTicket> m_ticket;
};
