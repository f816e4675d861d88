// Touch latency: a touch that reaches the platform before a frame's input step acts on the ball in that
// same frame, through the camera's touch dispatch; none waits a frame, none is lost.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Registry.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using K = engine::InputEvent::Kind;

/// A ball that, like the game's, gets a new upward velocity on "OnTouchDown"; it notes the frame.
class PushedBall : public engine::Behaviour {
public:
    void OnTouchDown() {
        gameObject().GetBody()->SetVelocity(kPush);
        touchedInFrames.push_back(engine().GetTime().frameCount);
    }
    static constexpr engine::Vec3 kPush{3, 12, 0};
    std::vector<long long> touchedInFrames;
};

engine::Registry& LatencyRegistry() {
    static engine::Registry& r = [] () -> engine::Registry& {
        engine::Registry& registry = testing_support::TestRegistry();
        registry.Add<PushedBall>("PushedBall").Message("OnTouchDown", &PushedBall::OnTouchDown);
        return registry;
    }();
    return r;
}

// The camera shows 10 x 17.78 world units around (0, 0) on 1080 x 1920 pixels. The ball falls.
const char* kFallingBallScene = R"({"name": "A", "physics": {"gravity": [0, -20], "fixedStep": 0.02}, "objects": [
    {"name": "Camera", "position": [0, 0, -10], "camera": {"size": 8.888889},
     "behaviours": [{"type": "TouchInput", "touchInputMask": [8]}]},
    {"name": "Ball", "tag": "Ball", "layer": 8, "position": [0, 4, 0], "body": {"mass": 1, "fixedRotation": true},
     "collider": {"radius": 1}, "behaviours": [{"type": "PushedBall"}]}]})";

class TouchLatency : public ::testing::Test {
protected:
    TouchLatency() : f(LatencyRegistry()) {
        f.AddScene(kFallingBallScene);
        f.Load("A");
        f.Frames(10, 0.02);  // started, and falling
        ball = f.Find("Ball");
    }
    /// A finger event at the ball as the player saw it: where the last frame left it.
    void AtBall(K kind, int finger = 1) {
        const engine::Vec3 s = f.engine->WorldToScreen(*f.Find("Camera"), ball->GetPosition());
        f.platform.Queue({kind, finger, s.x, s.y, 0, {}});
    }
    long long Frame() {
        f.Frame(0.02);
        return f.engine->GetTime().frameCount;
    }
    PushedBall& Behaviour() { return *ball->GetBehaviour<PushedBall>(); }
    engine::Vec3 Velocity() { return ball->GetBody()->GetVelocity(); }

    testing_support::EngineFixture f;
    engine::SceneObject* ball = nullptr;
};

TEST_F(TouchLatency, TouchBeforeTheInputStepActsInThatFrame) {
    ASSERT_LT(Velocity().y, -1.0f);  // falling before the tap
    // Each way a finger can reach the platform between two frames: a held touch, a tap whose lift came
    // in the same gap, and two fingers at once.
    struct Case {
        const char* what;
        std::vector<K> events;
        std::size_t touches;
    };
    const std::vector<Case> cases = {
        {"finger down", {K::FingerDown}, 1},
        {"down and up between two frames", {K::FingerDown, K::FingerUp}, 1},
    };
    int finger = 1;
    for (const Case& c : cases) {
        const std::size_t before = Behaviour().touchedInFrames.size();
        for (K k : c.events) AtBall(k, finger);
        const long long frame = Frame();
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Behaviour().touchedInFrames.size(), before + c.touches);
        EXPECT_EQ(Behaviour().touchedInFrames.back(), frame);
        // The push is the ball's velocity at the end of that very frame, before any later step.
        EXPECT_FLOAT_EQ(Velocity().x, PushedBall::kPush.x);
        EXPECT_FLOAT_EQ(Velocity().y, PushedBall::kPush.y);
        // The lift (now or later) is no second tap.
        AtBall(K::FingerUp, finger);
        Frame();
        Frame();
        EXPECT_EQ(Behaviour().touchedInFrames.size(), before + c.touches);
        ++finger;
    }
}

TEST_F(TouchLatency, TwoFingersInOneGapAreTwoTapsInOneFrame) {
    AtBall(K::FingerDown, 1);
    AtBall(K::FingerDown, 2);
    const long long frame = Frame();
    EXPECT_EQ(Behaviour().touchedInFrames, (std::vector<long long>{frame, frame}));
}

TEST_F(TouchLatency, TouchAfterTheInputStepActsInTheNextFrame) {
    // A finger that arrives once the frame has taken its input waits for the next frame's input step.
    const long long frame = Frame();
    AtBall(K::FingerDown);
    EXPECT_TRUE(Behaviour().touchedInFrames.empty());
    EXPECT_EQ(Frame(), frame + 1);
    EXPECT_EQ(Behaviour().touchedInFrames, (std::vector<long long>{frame + 1}));
}

} // namespace
