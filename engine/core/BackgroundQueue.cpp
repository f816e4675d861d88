#include "engine/core/BackgroundQueue.hpp"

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

void BackgroundQueue::Post(std::function<void()> task) {
#ifdef JUGGLE_NO_THREADS
    task();
    ++posted;
    ++finished;
#else
    {
        std::lock_guard lock(mutex);
        tasks.push_back(std::move(task));
        ++posted;
        // The worker starts with the first task, so a queue that is never used costs no thread.
        if (!worker.joinable()) worker = std::thread([this] { Work(); });
    }
    wake.notify_one();
#endif
}

void BackgroundQueue::Wait() {
    std::unique_lock lock(mutex);
    const std::uint64_t target = posted;
    done.wait(lock, [&] { return finished >= target; });
}

bool BackgroundQueue::IsBusy() const {
    std::lock_guard lock(mutex);
    return finished < posted;
}

void BackgroundQueue::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || !tasks.empty(); });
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
