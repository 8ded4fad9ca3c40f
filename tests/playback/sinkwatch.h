#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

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

// steady_clock now, in nanoseconds, as the watches write their times.
inline std::int64_t SteadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
