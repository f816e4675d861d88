#include "engine/core/HelperPriority.hpp"

#include "engine/core/BackgroundQueue.hpp"  // JUGGLE_NO_THREADS

#if defined(__linux__) && !defined(JUGGLE_NO_THREADS)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#endif

namespace engine {

void LowerToHelperPriority() {
#if defined(__linux__) && !defined(JUGGLE_NO_THREADS)
    // On Linux the nice value belongs to each thread: PRIO_PROCESS with the process's id reads the
    // main thread's, and with 0 reads or sets the calling thread's. -1 is a nice value too, so errno tells.
    errno = 0;
    const int mainNice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    if (mainNice == -1 && errno != 0) return;
    errno = 0;
    const int ownNice = getpriority(PRIO_PROCESS, 0);
    if (ownNice == -1 && errno != 0) return;
    const int wanted = std::min(19, mainNice + kHelperNiceSteps);
    if (ownNice < wanted) (void)setpriority(PRIO_PROCESS, 0, wanted);
#endif
}

} // namespace engine
