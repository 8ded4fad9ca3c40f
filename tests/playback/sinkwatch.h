#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

// What one sink of the watch received; written by streaming threads.
struct CSinkRecord
{
    std::atomic<std::int64_t> nBytes{0};
    std::atomic<int> nBuffers{0};
    std::atomic<bool> bEos{false};
    std::atomic<bool> bAlive{true};
    // steady_clock nanoseconds of the first buffer, 0 before it.
    std::atomic<std::int64_t> nFirstBufferNs{0};
    // The loudest sample so far, in millionths of full scale; -1 while not known (no buffer
    // yet, or a sample format the watch does not read). Filled by the players' watch only.
    std::atomic<std::int64_t> nPeakMillionths{-1};
    // The player process that made the sink (0: this process).
    std::atomic<int> nPid{0};
};

// While it exists, every song and sound plays into a fakesink (sync=true, so in real time)
// that reports what reaches it and when it is finalised. Lives on the user-interface thread.
class CSinkWatch final
{
public:
    CSinkWatch();
    ~CSinkWatch();
    CSinkWatch(const CSinkWatch&) = delete;
    CSinkWatch& operator=(const CSinkWatch&) = delete;

    int SinkCount() const { return static_cast<int>(m_records.size()); }
    int LiveSinkCount() const;
    // The i-th sink made; null past the end.
    std::shared_ptr<CSinkRecord> Sink(int i) const;
    std::shared_ptr<CSinkRecord> Last() const;

private:
    std::vector<std::shared_ptr<CSinkRecord>> m_records;
};

std::int64_t SteadyNowNs();
