#pragma once
// Work that must reach the disk without holding up a frame: tasks run one after another, in the
// order they were posted, on one worker thread of the queue's own. Wait() returns once every task
// posted before it has run; the destructor waits for the rest and then stops the worker.
//
// A build without threads (the browser's, or one configured with JUGGLE_NO_THREADS) runs each task
// inside Post, so the order and the outcome are the same, only the caller waits.
//
// Tasks must not throw and must not post to their own queue.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__) && !defined(JUGGLE_NO_THREADS)
#define JUGGLE_NO_THREADS 1
#endif

namespace engine {

class BackgroundQueue {
public:
    /// Whether tasks run on a worker thread in this build.
    static constexpr bool threaded =
#ifdef JUGGLE_NO_THREADS
        false;
#else
        true;
#endif

    BackgroundQueue() = default;
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void Post(std::function<void()> task);
    /// Blocks until every task posted so far has run.
    void Wait();
    /// Whether tasks posted so far are still to run (or running).
    bool IsBusy() const;

private:
    void Work();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::deque<std::function<void()>> tasks;
    std::uint64_t posted = 0;
    std::uint64_t finished = 0;
    bool stopping = false;
#ifndef JUGGLE_NO_THREADS
    std::thread worker;
#endif
};

} // namespace engine
