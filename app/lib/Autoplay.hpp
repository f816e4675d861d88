#pragma once
// A simple, fair player for demos and soak runs: it reacts after a delay, taps a limited number of times a
// second, the lowest falling ball first, pickups when they are in reach, and presses play on the menus.
// It is not part of the game; it only queues touches as a finger would.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ObjectHandle.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/input/Touch.hpp"

namespace engine {
class Engine;
class SceneObject;
}

namespace app {

class Autoplay {
public:
    explicit Autoplay(std::uint64_t seed) : random(seed ^ 0xA5A5A5A5ull) {}

    /// Looks at the scene and appends this frame's taps to `taps` (before the frame runs); the runner
    /// hands them to its platform, headless or the window.
    void BeforeFrame(engine::Engine& engine, std::vector<engine::InputEvent>& taps);
    /// BeforeFrame with the taps queued on a platform that takes input events (headless or the window).
    template <class Platform> void BeforeFrame(engine::Engine& engine, Platform& platform) {
        BeforeFrame(engine, taps);
        for (const engine::InputEvent& e : taps) platform.Queue(e);
        taps.clear();
    }

    // How the player plays; a human's figures.
    float reactionMin = 0.18f, reactionMax = 0.32f;   ///< seconds from choosing a target to the tap
    float tapsPerSecond = 5;                          ///< at most
    float aimError = 0.35f;                           ///< the finger lands up to this far from the target
    float ballWatchHeight = 15;                       ///< falling balls below this are worth a tap
    float lookAhead = 0.4f;                           ///< seconds ahead it judges which ball is lowest
    float menuDelay = 1.5f;                           ///< seconds on a menu before pressing its button

private:
    void PlayField(engine::Engine& engine, double now);
    void Menu(engine::Engine& engine, const char* button, double now);
    void Tap(engine::Engine& engine, std::vector<engine::InputEvent>& taps, engine::Vec3 at);

    engine::Random random;   ///< its own, so the game's random sequence does not depend on the player
    std::string scene;
    double sceneSince = 0;
    double nextTapTime = 0;
    // A chosen target, tapped once the reaction time has passed (if it still exists then).
    bool aiming = false;
    engine::ObjectHandle target;
    double tapAt = 0;
    engine::Vec3 aimOffset;
    engine::ObjectHandle lastTapped;
    double lastTapTime = -1;
    int nextFinger = 1000000;
    std::vector<engine::InputEvent> taps;   ///< this frame's, kept for their room
};

} // namespace app
