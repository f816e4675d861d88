#pragma once
// Independent pieces of work spread over several threads, for start-up: the sound clips, the first
// frame's pictures. A build without threads (see BackgroundQueue.hpp) runs them on the calling thread,
// in index order.

#include "engine/core/BackgroundQueue.hpp"  // JUGGLE_NO_THREADS

#include <algorithm>
#include <cstddef>
#include <system_error>

#ifndef JUGGLE_NO_THREADS
#include <atomic>
#include <thread>
#include <vector>
#endif

namespace engine {

/// Calls body(i) for every i in [0, count), on up to `maxThreads` threads at once (the caller's among
/// them, no more than the machine has), and returns once every call has returned. The calls may run
/// in any order and at the same time; body must not throw. Where no further thread can be started the
/// ones there are do the rest.
template <class Body>
void ForEachIndex(std::size_t count, const Body& body, unsigned maxThreads = 8) {
#ifndef JUGGLE_NO_THREADS
    const std::size_t threads =
        std::min<std::size_t>({count, std::max(1u, maxThreads), std::max(1u, std::thread::hardware_concurrency())});
    if (threads > 1) {
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) body(i);
        };
        std::vector<std::thread> helpers;
        helpers.reserve(threads - 1);
        try {
            while (helpers.size() + 1 < threads) helpers.emplace_back(work);
        } catch (const std::system_error&) {
        }
        work();
        for (std::thread& helper : helpers) helper.join();
        return;
    }
#else
    (void)maxThreads;
#endif
    for (std::size_t i = 0; i < count; ++i) body(i);
}

} // namespace engine
