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
    const int main = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    if (main == -1 && errno != 0) return;
    errno = 0;
    const int self = getpriority(PRIO_PROCESS, 0);
    if (self == -1 && errno != 0) return;
    const int wanted = std::min(19, main + kHelperNiceSteps);
    if (self < wanted) (void)setpriority(PRIO_PROCESS, 0, wanted);
#endif
}

} // namespace engine
