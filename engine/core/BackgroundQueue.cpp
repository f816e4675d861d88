#include "engine/core/BackgroundQueue.hpp"

#include "engine/core/HelperPriority.hpp"

namespace engine {

BackgroundQueue::~BackgroundQueue() {
#ifndef JUGGLE_NO_THREADS
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
#endif
}

void BackgroundQueue::Add(std::function<void()> task) {
#ifdef JUGGLE_NO_THREADS
    task();
    ++posted;
    ++finished;
#else
    tasks.push_back(std::move(task));
    ++posted;
    // The worker starts with the first task, so a queue that is never used costs no thread.
    if (!worker.joinable()) worker = std::thread([this] { Work(); });
#endif
}

void BackgroundQueue::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex);
        Add(std::move(task));
    }
#ifndef JUGGLE_NO_THREADS
    wake.notify_one();
#endif
}

void BackgroundQueue::PostUnhurried(std::function<void()> task) {
    {
        std::lock_guard lock(mutex);
        Add(std::move(task));
    }
    // Wakes the worker only if it is not looking in already; either way it finds the task.
    LookIn();
}

void BackgroundQueue::LookIn() {
#ifndef JUGGLE_NO_THREADS
    bool asleep = false;
    {
        std::lock_guard lock(mutex);
        if (!worker.joinable()) worker = std::thread([this] { Work(); });
        asleep = !lookingIn;
        lookingIn = true;
        idleLooks = 0;
    }
    if (asleep) wake.notify_one();
#endif
}

void BackgroundQueue::Wait() {
    std::unique_lock lock(mutex);
    const std::uint64_t target = posted;
#ifndef JUGGLE_NO_THREADS
    // Unhurried tasks may be waiting for the worker's next look: the caller is waiting now.
    if (finished < target) wake.notify_one();
#endif
    done.wait(lock, [&] { return finished >= target; });
}

bool BackgroundQueue::IsBusy() const {
    std::lock_guard lock(mutex);
    return finished < posted;
}

void BackgroundQueue::Work() {
    LowerToHelperPriority();
    std::unique_lock lock(mutex);
    const auto due = [&] { return stopping || !tasks.empty(); };
    constexpr std::int64_t looksBeforeSleep = kLookInFor / kLookInterval;
    for (;;) {
        if (!lookingIn) {
            // LookIn's wake may come with no task: it starts the looks, or the unhurried tasks after
            // it, put in the queue without a wake, would wait for some other post.
            wake.wait(lock, [&] { return due() || lookingIn; });
            if (!due()) continue;
        } else if (!wake.wait_for(lock, kLookInterval, due)) {
            if (++idleLooks >= looksBeforeSleep) lookingIn = false;
            continue;
        }
        if (tasks.empty()) return;  // stopping, and nothing left to do
        std::function<void()> task = std::move(tasks.front());
        tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
        ++finished;
        done.notify_all();
    }
}

} // namespace engine
