/*
 * Finds the test players running under this process and turns the event lines of the watch file
 * into sink records. The constructor puts the player program and the file's path into the
 * environment, which a player inherits at its start, so the watch must exist before the player
 * does. Every query first calls Refresh, which reads what was added since the last one; a record
 * that a caller keeps changes only when a later query refreshes.
 */
#include "tests/playback/playersinkwatch.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

void UseTestPlayer()
{
    qputenv("TAVORO_PLAYER", TAVORO_TEST_PLAYER);
}

std::vector<pid_t> TestPlayerProcesses()
{
    std::vector<pid_t> players;
    const QString self = QStringLiteral("/proc/%1/task").arg(getpid());
    const QString program = QFile::decodeName(TAVORO_TEST_PLAYER);
    // The kernel lists children per thread, so every thread is asked; one alone would miss the
    // players started by another.
    for (const QString& task : QDir(self).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream children((self + "/" + task + "/children").toStdString());
        pid_t child = 0;
        while (children >> child) {
            const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(child));
            // The exe link names the resolved file, so the program's path is resolved too before
            // the two are compared.
            if (exe == QFileInfo(program).canonicalFilePath())
                players.push_back(child);
        }
    }
    return players;
}

CPlayerSinkWatch::CPlayerSinkWatch()
    : m_path(QFile::encodeName(m_dir.filePath("sinks")).toStdString())
{
    UseTestPlayer();
    qputenv("TAVORO_SINK_WATCH", m_path.c_str());
}

CPlayerSinkWatch::~CPlayerSinkWatch()
{
    qunsetenv("TAVORO_SINK_WATCH");
}

void CPlayerSinkWatch::Refresh() const
{
    std::ifstream file(m_path, std::ios::binary);
    if (!file)
        return;
    file.seekg(m_nOffset);
    std::string chunk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    m_nOffset += static_cast<long long>(chunk.size());
    // A read can end inside a line: "made 41" moves the offset to 7 and waits here until the next
    // read brings " 0" and the newline.
    m_partial += chunk;
    std::size_t end = 0;
    while ((end = m_partial.find('\n')) != std::string::npos) {
        std::istringstream line(m_partial.substr(0, end));
        m_partial.erase(0, end + 1);
        std::string event;
        pid_t pid = 0;
        int number = 0;
        line >> event >> pid >> number;
        if (event == "made") {
            auto record = std::make_shared<CSinkRecord>();
            record->nPid = pid;
            m_records.push_back(record);
            // The key includes the pid so that equal sink numbers from two players stay apart.
            m_byPlayer[{pid, number}] = record;
            continue;
        }
        const auto found = m_byPlayer.find({pid, number});
        if (found == m_byPlayer.end())
            continue;
        CSinkRecord& record = *found->second;
        if (event == "buffer") {
            std::int64_t bytes = 0;
            std::int64_t ns = 0;
            std::int64_t peak = -1;
            line >> bytes >> ns >> peak;
            record.nPeakMillionths = std::max(record.nPeakMillionths.load(), peak);
            // Zero stands for no buffer yet, so later buffers leave the first time alone.
            if (record.nFirstBufferNs == 0)
                record.nFirstBufferNs = ns;
            record.nBytes += bytes;
            ++record.nBuffers;
        } else if (event == "eos") {
            record.bEos = true;
        } else if (event == "gone") {
            record.bAlive = false;
        }
    }
}

int CPlayerSinkWatch::SinkCount() const
{
    Refresh();
    return static_cast<int>(m_records.size());
}

int CPlayerSinkWatch::LiveSinkCount() const
{
    Refresh();
    int live = 0;
    for (const auto& record : m_records)
        live += record->bAlive ? 1 : 0;
    return live;
}

std::shared_ptr<CSinkRecord> CPlayerSinkWatch::Sink(int i) const
{
    Refresh();
    // A negative index gives null too; it is tested before the cast, which would make it huge.
    return i >= 0 && i < static_cast<int>(m_records.size()) ? m_records[static_cast<std::size_t>(i)]
                                                            : nullptr;
}

std::shared_ptr<CSinkRecord> CPlayerSinkWatch::Last() const
{
    Refresh();
    return m_records.empty() ? nullptr : m_records.back();
}
