#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

// Moves size bytes through as many system calls as it takes: transfer(done) moves what it can
// from offset done on and returns what read, write, send or pwrite return. A call that a signal
// interrupted (EINTR) is made again; an error, or nothing moved before the end (an end of file,
// a socket that takes nothing), ends it with false.
template <typename Transfer> bool TransferWhole(std::size_t size, Transfer transfer)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = transfer(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads exactly size bytes of fd into data: false on an error or an end of file before them.
inline bool ReadWhole(int fd, void* data, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*>(data);
    return TransferWhole(size,
                         [&](std::size_t done) { return ::read(fd, bytes + done, size - done); });
}

// Writes all size bytes of data to fd: false on an error.
inline bool WriteWhole(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    return TransferWhole(size,
                         [&](std::size_t done) { return ::write(fd, bytes + done, size - done); });
}
