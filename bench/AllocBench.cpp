// Heap allocations over steady play frames with no taps: over 10,000 frames against over 100. Equal counts
// (the figure 1.0) mean nothing is allocated per frame once the game has warmed up. Every operator new of
// this program is counted while a measurement runs.
//
//   bench_allocbench                        the counts and the figure
//   JUGGLE_ALLOC_TRACE=5 bench_allocbench   also a stack for each of the first five counted allocations,
//                                           to find where a frame allocates

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/BenchWorlds.hpp"
#include "bench/RatioReporter.hpp"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
long traceLeft = 0;

void* Allocate(std::size_t size, std::size_t align = 0) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        if (traceLeft > 0) {
            --traceLeft;
            counting = false;  // the trace itself must not count
            void* frames[24];
            const int n = backtrace(frames, 24);
            std::fprintf(stderr, "--- allocation of %zu bytes during a steady frame:\n", size);
            backtrace_symbols_fd(frames, n, STDERR_FILENO);
            counting = true;
        }
    }
    if (size == 0) size = 1;
    void* p = align ? std::aligned_alloc(align, (size + align - 1) / align * align) : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

/// Counts the allocations of its lifetime.
class Counting {
public:
    Counting() {
        allocations = 0;
        counting = true;
    }
    ~Counting() { counting = false; }
    long Count() const { return allocations.load(); }
};

constexpr int kWarmUpFrames = static_cast<int>(180 / bench::kFrame);

template <class R> void Allocations(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const int balls = static_cast<int>(state.range(1));
    R run(balls);
    std::vector<engine::SceneObject*> present;
    // Three minutes of play first: first-frame hooks, and every timer of the scene (power-ups, coins,
    // the multiplier) has come round several times, so each choice has been made at least once and every
    // list the game refreshes (the balls counted by each power-up) has grown to the size of the crowd.
    run.Frames(kWarmUpFrames);
    long count = 0;
    for (auto _ : state) {
        Counting c;
        run.Frames(frames);
        count = c.Count();
    }
    // The figure means something only if the frames stayed steady: still in play, every ball still there.
    run.Engine().GetWorld().FindAllWithTag("Ball", present);
    if (static_cast<int>(present.size()) != balls || run.Engine().GetScenes().GetActiveSceneName() == "Game Over")
        state.SkipWithError("balls were lost: the frames were not steady");
    state.counters["allocations"] = static_cast<double>(count);
    state.counters["balls"] = static_cast<double>(present.size());
}

void PlayAllocations(benchmark::State& s) { Allocations<bench::PlayRun>(s); }
void BoxAllocations(benchmark::State& s) { Allocations<bench::BoxRun>(s); }

BENCHMARK(PlayAllocations)->Args({100, 28})->Args({10000, 28})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxAllocations)->Args({100, 200})->Args({10000, 200})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    if (const char* t = std::getenv("JUGGLE_ALLOC_TRACE")) traceLeft = std::atol(t);
    return bench::RunWithFigures(argc, argv, {
        {"allocations, 10000 / 100 steady play frames", "PlayAllocations/10000/28", "PlayAllocations/100/28", 1.0, "allocations"},
        {"  (box scene, 200 balls, for reference)", "BoxAllocations/10000/200", "BoxAllocations/100/200", 1.0, "allocations"},
    });
}
