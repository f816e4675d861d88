#pragma once
// A simple, fair player for demos and soak runs: it reacts after a delay, taps a limited number of times a
// second, the lowest falling ball first, pickups when they are in reach, and presses play on the menus.
// It is not part of the game; it only queues touches as a finger would.

#include <cstdint>

#include "engine/core/Random.hpp"

namespace engine {
class Engine;
class HeadlessPlatform;
}

namespace app {

class Autoplay {
public:
    explicit Autoplay(std::uint64_t seed) : random(seed ^ 0xA5A5A5A5ull) {}

    /// Looks at the scene and queues this frame's taps (before the frame runs).
    void BeforeFrame(engine::Engine& engine, engine::HeadlessPlatform& platform);

private:
    engine::Random random;   ///< its own, so the game's random sequence does not depend on the player
    double nextTapTime = 0;
    int nextFinger = 1000;
};

} // namespace app
