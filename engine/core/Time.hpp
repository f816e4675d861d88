#pragma once
// Clocks of one frame. Game time stops while the game is paused; real time never does.

namespace engine {

struct Time {
    static constexpr float kMaxDelta = 0.25f;

    float deltaTime = 0;            ///< this frame's game time, clamped to kMaxDelta
    float fixedDeltaTime = 1.0f / 50.0f;
    double time = 0;                ///< game time since start
    double realTime = 0;            ///< real (wall or virtual) time since start
    long long frameCount = 0;
    bool paused = false;            ///< game time does not advance (window in the background)
};

} // namespace engine
