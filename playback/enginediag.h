#pragma once

#include <cstdint>

// What the engine holds, for tests and benchmarks.

// The serial of the current pipeline, 0 when there is none.
std::uint64_t CurrentGraphSerial();
// The code of the last end notice acted on (EC_COMPLETE or EC_ERRORABORT), 0 before the first.
int LastEndNoticeCode();
