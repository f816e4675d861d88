// The cost of one play frame at 28 balls (the game's own "Level 1", as in FrameBench), as a plain
// program with no benchmark library, so the same source runs natively and in a browser:
//
//   build/default/bench/frame_cost [BALLS]          natively
//   scripts/web.sh --bench                           builds it for the browser (build/web-bench)
//
// Prints one line: "frame cost: <median> us per frame at <balls> balls (<runs> runs of <frames> frames)".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchWorlds.hpp"

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // The scenes and sounds are packed at the root of the browser's file system.
    setenv("JUGGLE_SCENES", "/scenes", 0);
    setenv("JUGGLE_ASSETS", "/assets", 0);
#endif
    const int balls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 28;
    constexpr int kRuns = 9, kFrames = 2000;
    bench::PlayRun run(balls);
    run.Frames(2 * bench::kWarmUp);
    std::vector<double> perFrame;
    for (int r = 0; r < kRuns; ++r) {
        const auto start = std::chrono::steady_clock::now();
        run.Frames(kFrames);
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        perFrame.push_back(took.count() / kFrames);
    }
    std::sort(perFrame.begin(), perFrame.end());
    std::printf("frame cost: %.2f us per frame at %d balls (%d runs of %d frames)\n", perFrame[kRuns / 2], balls,
                kRuns, kFrames);
    return 0;
}
