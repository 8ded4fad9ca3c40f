#pragma once

#include "support/refstring.h"

#include <cstdint>
#include <map>
#include <mutex>

// Named sections of name/value strings, and a table of plain 32-bit values, under one lock.
// The program never fills it: it exists from start-up to exit so that the utility layer has a
// home for shared tables.
class SharedRegistry final
{
public:
    using Section = std::map<RefString, RefString>;

    SharedRegistry() = default;
    // Members go in reverse order of declaration: the lock first, then the value table, then
    // each section with its pairs.
    ~SharedRegistry() = default;
    SharedRegistry(const SharedRegistry&) = delete;
    SharedRegistry& operator=(const SharedRegistry&) = delete;

private:
    std::map<RefString, Section> m_stringTable;
    std::map<RefString, std::uint32_t> m_valueTable;
    std::mutex m_lock;
};

extern SharedRegistry g_sharedRegistry;
