#pragma once
// Programmer errors, checked in Debug builds: JUGGLE_ASSERT(condition, message) aborts with the file,
// line, condition and message when the condition is false. Release builds (NDEBUG) compile the check
// away without evaluating it, so a condition must have no effect the game relies on. Bad input from
// outside (scene files, saves, scripts, settings) is never an assert: it gets an error naming the file.

#include <cstdio>
#include <cstdlib>

namespace engine {

[[noreturn]] inline void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: JUGGLE_ASSERT(%s) failed: %s\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

} // namespace engine

#ifdef NDEBUG
#define JUGGLE_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? 1 : 0))
#else
#define JUGGLE_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
