#pragma once
// Work that must reach the disk without holding up a frame: tasks run one after another, in the
// order they were posted, on one worker thread of the queue's own, at helper priority (see
// HelperPriority.hpp). Wait() returns once every task posted before it has run; the destructor waits
// for the rest and then stops the worker.
//
// Waking a sleeping worker is a system call (and on some machines a message to another core), which a
// frame that only hands over a coin should not pay for. PostUnhurried is for such work: once the queue
// has been given unhurried work (or told to expect it, LookIn), its worker looks in on its own every
// kLookInterval, so later unhurried tasks are only put in the queue and start within one interval.
// After kLookInFor without any, the worker sleeps until woken again.
//
// A build without threads (the browser's, or one configured with JUGGLE_NO_THREADS) runs each task
// inside Post or PostUnhurried, so the order and the outcome are the same, only the caller waits.
//
// Tasks must not throw and must not post to their own queue.

#include <chrono>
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

    /// How often a worker given unhurried work looks for more, and for how long it keeps looking.
    static constexpr std::chrono::milliseconds kLookInterval{50};
    static constexpr std::chrono::seconds kLookInFor{60};

    void Post(std::function<void()> task);
    /// Like Post, in the same order with every other task, but it wakes the worker only when it is not
    /// already looking in on its own: the task may wait up to kLookInterval to start.
    void PostUnhurried(std::function<void()> task);
    /// Has the worker look in on its own from now on, as after an unhurried task, for a queue that
    /// expects unhurried work soon: then even the first does not wake it.
    void LookIn();
    /// Blocks until every task posted so far has run.
    void Wait();
    /// Whether tasks posted so far are still to run (or running).
    bool IsBusy() const;

private:
    void Work();
    /// Puts a task in the queue (the mutex held), starting the worker with the first one.
    void Add(std::function<void()> task);

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::deque<std::function<void()>> tasks;
    std::uint64_t posted = 0;
    std::uint64_t finished = 0;
    bool stopping = false;
    bool lookingIn = false;      ///< the worker waits at most kLookInterval at a time
    std::int64_t idleLooks = 0;  ///< looks in a row that found nothing
#ifndef JUGGLE_NO_THREADS
    std::thread worker;
#endif
};

} // namespace engine
