#pragma once

// Whether this program is built with a sanitizer's run-time (the sanitized build, scripts/
// build-sanitized.sh). That run-time reserves terabytes of shadow memory, writes its reports
// into files, starts a symbolizer to name the frames of a report, and stops the program's
// threads with ptrace to look for leaks at exit: the player's limits and its sandbox make room
// for each of these in that build only.
#if defined(__SANITIZE_ADDRESS__)
#define TAVORO_SANITIZED_PLAYER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) ||                         \
    __has_feature(thread_sanitizer)
#define TAVORO_SANITIZED_PLAYER 1
#endif
#endif

#ifdef TAVORO_SANITIZED_PLAYER
inline constexpr bool kSanitizedPlayer = true;
#else
inline constexpr bool kSanitizedPlayer = false;
#endif
