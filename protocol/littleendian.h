#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The player protocol's numbers: unsigned, little-endian, in a given number of bytes.

inline void AppendLittleEndian(std::string& out, std::uint64_t value, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

inline std::uint64_t ReadLittleEndian(const char* in, std::size_t bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(in[i])) << (8 * i);
    return value;
}
