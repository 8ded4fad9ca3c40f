#pragma once

#include <string>

// Makes this process, and every program it runs from then on, see a kernel without the named
// parts of the player's sandbox, as an older kernel or one built without them would be:
// "landlock" (its system calls fail with ENOSYS) and "seccomp" (the seccomp call fails with
// ENOSYS, prctl's PR_SET_SECCOMP with EINVAL), in a list separated by commas; an empty list
// changes nothing. Done with a seccomp filter of the tests' own, so that the process has no new
// privileges afterwards, as the sandbox's first step gives it anyway. False when the filter
// could not be put in place, or a part is not known.
bool PretendKernelWithout(const std::string& parts);

// The environment variable the tests' programs (the tests' player and the sandbox probe) read
// that list from, first thing.
inline constexpr const char* kPretendKernelWithout = "TAVORO_TEST_KERNEL_WITHOUT";
