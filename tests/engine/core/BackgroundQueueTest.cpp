#include "engine/core/BackgroundQueue.hpp"

#include <gtest/gtest.h>

#include "engine/core/HelperPriority.hpp"

#ifdef __linux__
#include <sys/resource.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using engine::BackgroundQueue;

#if defined(__linux__) && !defined(JUGGLE_NO_THREADS)
// A queue's worker gives a core up to the thread that draws the frames: its tasks run at helper
// priority, below the thread that posted them, which keeps its own; lowering again goes no further.
TEST(BackgroundQueueTest, TasksRunBelowTheThreadThatPostedThem) {
    const int poster = getpriority(PRIO_PROCESS, 0);
    int first = 0, again = 0;
    BackgroundQueue queue;
    queue.Post([&] {
        first = getpriority(PRIO_PROCESS, 0);
        engine::LowerToHelperPriority();
        again = getpriority(PRIO_PROCESS, 0);
    });
    queue.Wait();
    EXPECT_EQ(first, std::min(19, poster + engine::kHelperNiceSteps));
    EXPECT_EQ(again, first);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), poster);
}
#endif

TEST(BackgroundQueueTest, UnhurriedAndOrdinaryTasksRunInTheOrderTheyWerePosted) {
    std::mutex mutex;
    std::vector<int> ran;
    BackgroundQueue queue;
    for (int i = 0; i < 40; ++i) {
        auto task = [&, i] {
            std::lock_guard lock(mutex);
            ran.push_back(i);
        };
        // Multiples of three go through Post, 14 of the 40, so the two kinds alternate and either
        // one overtaking the other would show in the order.
        if (i % 3 == 0) queue.Post(task);
        else queue.PostUnhurried(task);
    }
    queue.Wait();
    std::vector<int> expected(40);
    for (int i = 0; i < 40; ++i) expected[static_cast<std::size_t>(i)] = i;
    std::lock_guard lock(mutex);
    EXPECT_EQ(ran, expected);
    EXPECT_FALSE(queue.IsBusy());
}

TEST(BackgroundQueueTest, AnUnhurriedTaskRunsWithoutAnyFurtherCall) {
    // Told to expect them, the worker is never woken for them: each waits for the worker's own look.
    // Told on a new queue, and told once the worker has run a task and gone to sleep, as the wallet
    // does (it opens its file on the worker first).
    for (const bool workedFirst : {false, true}) {
        BackgroundQueue queue;
        std::atomic<int> ran{0};
        if (workedFirst) {
            queue.Post([] {});
            queue.Wait();
        }
        queue.LookIn();
        // The first comes a moment later, once the worker has taken LookIn's wake.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (int i = 0; i < 3; ++i) {
            queue.PostUnhurried([&] { ran.fetch_add(1); });
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (ran.load() < i + 1 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_EQ(ran.load(), i + 1) << "unhurried task " << i << " never ran (worked first: " << workedFirst << ")";
        }
    }
}

TEST(BackgroundQueueTest, UnhurriedTasksStillQueuedRunBeforeTheQueueGoes) {
    std::atomic<int> ran{0};
    {
        // The inner scope destroys the queue before the count is read.
        BackgroundQueue queue;
        for (int i = 0; i < 10; ++i) queue.PostUnhurried([&] { ran.fetch_add(1); });
    }
    EXPECT_EQ(ran.load(), 10);
}

} // namespace
