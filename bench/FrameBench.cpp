// One headless engine frame (input, physics step, every behaviour, touch dispatch) beside the Box2D step
// of the engine's own b2World that the frame runs, timed alone: the same world stepped from the same
// state, so both sides measure the same motion. And how a frame grows from 200 to 2,000 balls beside how
// a raw Box2D world of the same bodies (a copy, stepped alone) grows.
//
//   bench_framebench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//
// prints the usual report, then the figures (ratios of medians) with their targets.

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <time.h>

#include <memory>

#include "bench/BenchWorlds.hpp"
#include "bench/RatioReporter.hpp"

namespace {
bool timeSteps = false;     // PlayStep: each b2World::Step is timed
double stepNanoseconds = 0;

/// CPU time of this thread: what a frame costs whatever else the machine runs (another process taking
/// the core in the middle of a frame does not count).
double ThreadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}
} // namespace

// The program's own b2World::Step comes first for every caller, the engine's PhysicsWorld too; it hands
// each step to the library's and, while timeSteps is set, times it.
void b2World::Step(float timeStep, int32 velocityIterations, int32 positionIterations) {
    using Real = void (*)(b2World*, float, int32, int32);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "_ZN7b2World4StepEfii"));
    if (!timeSteps) {
        real(this, timeStep, velocityIterations, positionIterations);
        return;
    }
    const double start = ThreadNanoseconds();
    real(this, timeStep, velocityIterations, positionIterations);
    stepNanoseconds += ThreadNanoseconds() - start;
}

namespace {

/// What one reading of the clock costs, taken off each timed step.
double ClockReadNanoseconds() {
    constexpr int reads = 2000;
    const double start = ThreadNanoseconds();
    for (int i = 0; i < reads - 1; ++i) benchmark::DoNotOptimize(ThreadNanoseconds());
    return (ThreadNanoseconds() - start) / reads;
}

/// Steps per measurement: the same on both sides, long enough to be steady, short enough to repeat.
benchmark::IterationCount StepsFor(int balls) { return balls <= 50 ? 4000 : balls <= 300 ? 1500 : balls <= 1000 ? 200 : 150; }

// The measured loops, kept out of line so that bench/instructions.sh can count their instructions alone
// (callgrind --toggle-collect) without the set-up around them.
[[gnu::noinline]] void MeasuredFrames(benchmark::State& state, bench::Run& run) {
    for (auto _ : state) run.Frame();
}
[[gnu::noinline]] void MeasuredSteps(benchmark::State& state, bench::RawWorld& raw) {
    for (auto _ : state) raw.Step();
}


template <class R> void EngineFrame(benchmark::State& state) {
    R run(static_cast<int>(state.range(0)));
    run.Frames(2 * bench::kWarmUp);
    const double start = ThreadNanoseconds();
    MeasuredFrames(state, run);
    state.counters["ns"] = (ThreadNanoseconds() - start) / static_cast<double>(state.iterations());
    state.counters["bodies"] = run.Engine().GetPhysics().Box2D().GetBodyCount();
}

/// The frames of EngineFrame again, the same world from the same state, with only their Box2D steps timed.
/// Both sides are nanoseconds of the thread's CPU time per frame (the "ns" counter), so they compare alike.
template <class R> void StepInFrame(benchmark::State& state) {
    R run(static_cast<int>(state.range(0)));
    run.Frames(2 * bench::kWarmUp);
    const double clockRead = ClockReadNanoseconds();
    stepNanoseconds = 0;
    timeSteps = true;
    MeasuredFrames(state, run);
    timeSteps = false;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns"] = std::max(0.0, stepNanoseconds / iterations - clockRead);
    state.counters["bodies"] = run.Engine().GetPhysics().Box2D().GetBodyCount();
}

template <class R> void RawStep(benchmark::State& state) {
    std::unique_ptr<bench::RawWorld> raw;
    {
        // The engine makes the bodies and gives them their first pushes; the copy takes over from there.
        R run(static_cast<int>(state.range(0)));
        run.Frames(bench::kWarmUp);
        raw = std::make_unique<bench::RawWorld>(run.Engine().GetPhysics());
    }
    for (int i = 0; i < bench::kWarmUp; ++i) raw->Step();
    MeasuredSteps(state, *raw);
    state.counters["bodies"] = raw->BodyCount();
}

void PlayFrame(benchmark::State& s) { EngineFrame<bench::PlayRun>(s); }
void PlayStep(benchmark::State& s) { StepInFrame<bench::PlayRun>(s); }
void BoxFrame(benchmark::State& s) { EngineFrame<bench::BoxRun>(s); }
void BoxRawStep(benchmark::State& s) { RawStep<bench::BoxRun>(s); }


BENCHMARK(PlayFrame)->Unit(benchmark::kMicrosecond)->Arg(28)->Iterations(StepsFor(28));
BENCHMARK(PlayStep)->Unit(benchmark::kMicrosecond)->Arg(28)->Iterations(StepsFor(28));
BENCHMARK(PlayFrame)->Unit(benchmark::kMicrosecond)->Arg(1000)->Iterations(StepsFor(1000));
BENCHMARK(PlayStep)->Unit(benchmark::kMicrosecond)->Arg(1000)->Iterations(StepsFor(1000));
BENCHMARK(BoxFrame)->Unit(benchmark::kMicrosecond)->Arg(200)->Iterations(StepsFor(200));
BENCHMARK(BoxRawStep)->Unit(benchmark::kMicrosecond)->Arg(200)->Iterations(StepsFor(200));
BENCHMARK(BoxFrame)->Unit(benchmark::kMicrosecond)->Arg(2000)->Iterations(StepsFor(2000));
BENCHMARK(BoxRawStep)->Unit(benchmark::kMicrosecond)->Arg(2000)->Iterations(StepsFor(2000));

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithFigures(argc, argv, {
        {"engine overhead, play frame, 28 balls", "PlayFrame/28", "PlayStep/28", 1.05, "ns"},
        {"engine overhead, play frame, 1000 balls", "PlayFrame/1000", "PlayStep/1000", 1.05, "ns"},
        {"scaling 2000/200: engine / raw Box2D", "BoxFrame/2000", "BoxFrame/200", 1.05, "", {}, {},
         "BoxRawStep/2000", "BoxRawStep/200"},
        {"  (engine, 2000 / 200 balls)", "BoxFrame/2000", "BoxFrame/200", 1e9, ""},
        {"  (raw Box2D, 2000 / 200 balls)", "BoxRawStep/2000", "BoxRawStep/200", 1e9, ""},
    });
}
