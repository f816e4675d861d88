#pragma once
// For the start-up benchmark (bench/process.sh): when JUGGLE_STARTUP_MARK names a file, the moment a
// point of start-up is reached (the window's first frame shown; in the benchmark's floor, SDL and its
// add-ons initialised) is written to it, in nanoseconds of the system clock, so that the time to that
// point is measured without the time the process then takes to shut down.

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace app {

inline void WriteStartupMark() {
    const char* path = std::getenv("JUGGLE_STARTUP_MARK");
    if (!path || !*path) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (std::FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(f);
    }
}

} // namespace app
