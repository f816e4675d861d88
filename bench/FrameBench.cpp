// One headless engine frame (input, physics step, every behaviour, touch dispatch) beside a bare Box2D
// step of the engine's own b2World, and how a frame grows from 200 to 2,000 balls beside how a raw Box2D
// world of the same bodies grows. Each side builds its world from the same start (the runs are
// deterministic) and runs the same number of steps, so both measure the same stretch of the same motion.
//
//   bench_framebench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//
// prints the usual report, then the figures (ratios of medians) with their targets.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchWorlds.hpp"
#include "bench/RatioReporter.hpp"

namespace {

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
[[gnu::noinline]] void MeasuredBareSteps(benchmark::State& state, b2World& world, float step) {
    for (auto _ : state) world.Step(step, 8, 3);
}

template <class R> void EngineFrame(benchmark::State& state) {
    R run(static_cast<int>(state.range(0)));
    run.Frames(2 * bench::kWarmUp);
    MeasuredFrames(state, run);
    state.counters["bodies"] = run.Engine().Physics().Box2D().GetBodyCount();
}

/// The engine's own world from the same state as EngineFrame's, stepped by Box2D alone: what a frame
/// costs over the physics it runs.
template <class R> void BareStep(benchmark::State& state) {
    R run(static_cast<int>(state.range(0)));
    run.Frames(2 * bench::kWarmUp);
    engine::PhysicsWorld& physics = run.Engine().Physics();
    MeasuredBareSteps(state, physics.Box2D(), physics.FixedStep());
    state.counters["bodies"] = physics.Box2D().GetBodyCount();
}

template <class R> void RawStep(benchmark::State& state) {
    std::unique_ptr<bench::RawWorld> raw;
    {
        // The engine makes the bodies and gives them their first pushes; the copy takes over from there.
        R run(static_cast<int>(state.range(0)));
        run.Frames(bench::kWarmUp);
        raw = std::make_unique<bench::RawWorld>(run.Engine().Physics());
    }
    for (int i = 0; i < bench::kWarmUp; ++i) raw->Step();
    MeasuredSteps(state, *raw);
    state.counters["bodies"] = raw->BodyCount();
}

void PlayFrame(benchmark::State& s) { EngineFrame<bench::PlayRun>(s); }
void PlayBareStep(benchmark::State& s) { BareStep<bench::PlayRun>(s); }
void BoxFrame(benchmark::State& s) { EngineFrame<bench::BoxRun>(s); }
void BoxRawStep(benchmark::State& s) { RawStep<bench::BoxRun>(s); }


BENCHMARK(PlayFrame)->Unit(benchmark::kMicrosecond)->Arg(28)->Iterations(StepsFor(28));
BENCHMARK(PlayBareStep)->Unit(benchmark::kMicrosecond)->Arg(28)->Iterations(StepsFor(28));
BENCHMARK(PlayFrame)->Unit(benchmark::kMicrosecond)->Arg(1000)->Iterations(StepsFor(1000));
BENCHMARK(PlayBareStep)->Unit(benchmark::kMicrosecond)->Arg(1000)->Iterations(StepsFor(1000));
BENCHMARK(BoxFrame)->Unit(benchmark::kMicrosecond)->Arg(200)->Iterations(StepsFor(200));
BENCHMARK(BoxRawStep)->Unit(benchmark::kMicrosecond)->Arg(200)->Iterations(StepsFor(200));
BENCHMARK(BoxFrame)->Unit(benchmark::kMicrosecond)->Arg(2000)->Iterations(StepsFor(2000));
BENCHMARK(BoxRawStep)->Unit(benchmark::kMicrosecond)->Arg(2000)->Iterations(StepsFor(2000));

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithFigures(argc, argv, {
        {"engine overhead, play frame, 28 balls", "PlayFrame/28", "PlayBareStep/28", 1.05, ""},
        {"engine overhead, play frame, 1000 balls", "PlayFrame/1000", "PlayBareStep/1000", 1.05, ""},
        {"scaling 2000/200: engine / raw Box2D", "BoxFrame/2000", "BoxFrame/200", 1.05, "", {}, {},
         "BoxRawStep/2000", "BoxRawStep/200"},
        {"  (engine, 2000 / 200 balls)", "BoxFrame/2000", "BoxFrame/200", 1e9, ""},
        {"  (raw Box2D, 2000 / 200 balls)", "BoxRawStep/2000", "BoxRawStep/200", 1e9, ""},
    });
}
