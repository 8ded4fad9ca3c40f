#pragma once

#include "tests/playback/sinkwatch.h"

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// Makes the engines started from now on use the tests' player program (watchedplayer.cpp).
void UseTestPlayer();
// The players running as children of this process.
std::vector<pid_t> TestPlayerProcesses();

// While it exists, every song sink of the players started from now on is a fakesink
// (sync=true, so in real time) that reports what reaches it and when it is finalised, read
// back from the player's watch file. Lives on the user-interface thread.
class CPlayerSinkWatch final
{
public:
    CPlayerSinkWatch();
    ~CPlayerSinkWatch();
    CPlayerSinkWatch(const CPlayerSinkWatch&) = delete;
    CPlayerSinkWatch& operator=(const CPlayerSinkWatch&) = delete;

    int SinkCount() const;
    int LiveSinkCount() const;
    // The i-th sink made, in the order the players made them; null past the end. nPid names
    // the player that made it.
    std::shared_ptr<CSinkRecord> Sink(int i) const;
    std::shared_ptr<CSinkRecord> Last() const;

private:
    void Refresh() const;

    QTemporaryDir m_dir;
    std::string m_path;
    mutable long long m_nOffset = 0;
    mutable std::string m_partial;
    mutable std::vector<std::shared_ptr<CSinkRecord>> m_records;
    mutable std::map<std::pair<pid_t, int>, std::shared_ptr<CSinkRecord>> m_byPlayer;
};
