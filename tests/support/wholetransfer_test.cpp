#include "support/wholetransfer.h"

#include "support/filedescriptor.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

namespace {

std::atomic<int> g_nInterruptions{0};

void CountInterruption(int)
{
    ++g_nInterruptions;
}

// While it lives, a signal every half millisecond interrupts the process's blocking calls: its
// handler is installed without SA_RESTART, so a read or write that waits fails with EINTR, or
// returns what it had moved so far.
class CInterruptions final
{
public:
    CInterruptions()
    {
        struct sigaction action = {};
        action.sa_handler = CountInterruption;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &m_previous);
        const itimerval every{{0, 500}, {0, 500}};
        setitimer(ITIMER_REAL, &every, nullptr);
    }
    ~CInterruptions()
    {
        const itimerval never = {};
        setitimer(ITIMER_REAL, &never, nullptr);
        sigaction(SIGALRM, &m_previous, nullptr);
    }
    CInterruptions(const CInterruptions&) = delete;
    CInterruptions& operator=(const CInterruptions&) = delete;

private:
    struct sigaction m_previous = {};
};

std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7919) % 251);
    return bytes;
}

// Sends bytes through a pipe, which takes at most its buffer at a time, from a thread of its own
// while this thread reads them; the side that starts late keeps the other waiting on the pipe, full
// or empty, where the signals interrupt it. True when both sides say they moved every byte and
// the bytes arrived in order.
bool SendThroughPipe(const std::string& sent, bool bReaderLate)
{
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    CFileDescriptor readEnd(ends[0]);
    CFileDescriptor writeEnd(ends[1]);
    std::string received(sent.size(), '\0');
    const auto late = [](bool bLate) {
        if (bLate)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
    };
    bool bWritten = false;
    std::thread writer([&] {
        late(!bReaderLate);
        bWritten = WriteWhole(writeEnd.Get(), sent.data(), sent.size());
        writeEnd.Reset();
    });
    late(bReaderLate);
    const bool bRead = ReadWhole(readEnd.Get(), received.data(), received.size());
    writer.join();
    return bRead && bWritten && received == sent;
}

// Each side waits on the pipe, full or empty, while signals interrupt it: every byte arrives
// once, in order.
TEST(WholeTransfer, MovesEveryByteAcrossPartialTransfersAndInterruptions)
{
    const std::string sent = Pattern(std::size_t(1) << 20);
    g_nInterruptions = 0;
    {
        const CInterruptions interruptions;
        EXPECT_TRUE(SendThroughPipe(sent, true)) << "the writer waited on a full pipe";
        EXPECT_TRUE(SendThroughPipe(sent, false)) << "the reader waited on an empty pipe";
    }
    EXPECT_GT(g_nInterruptions.load(), 0) << "no call was interrupted: the test shows nothing";
}

// A stream that ends before the bytes asked for, or a descriptor that cannot be read, is a
// failure, not a short success.
TEST(WholeTransfer, AnEndBeforeTheWholeOrAnErrorFails)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    CFileDescriptor readEnd(ends[0]);
    CFileDescriptor writeEnd(ends[1]);
    ASSERT_TRUE(WriteWhole(writeEnd.Get(), "abc", 3));
    writeEnd.Reset();
    char buffer[8] = {};
    EXPECT_FALSE(ReadWhole(readEnd.Get(), buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, 3), "abc");

    EXPECT_FALSE(ReadWhole(-1, buffer, sizeof buffer));
    EXPECT_FALSE(WriteWhole(-1, buffer, sizeof buffer));
    EXPECT_TRUE(ReadWhole(-1, buffer, 0)) << "nothing asked, nothing to fail";
}

} // namespace
