// The slide step: straight towards the end position at speed x frame time, landing exactly on it, in
// 32-bit floats; an object already within the arrival distance is left alone.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.hpp"
#include "game/screens/SlideStep.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using engine::Vec3;

constexpr float kOneE5 = 1e-5f;
static_assert(game::kArrivedSquaredDistance == kOneE5 * kOneE5, "1e-5 squared in floats");
static_assert(game::kArrivedSquaredDistance < static_cast<float>(1e-10), "just below the float nearest to 1e-10");

class SlideStep : public ::testing::Test {
protected:
    SlideStep() : f(testing_support::TestRegistry()) {
        object = &f.World().Create("Slider");
        f.World().FinishCreation(*object);
    }
    Vec3 StepFrom(Vec3 start, Vec3 end, float speed, float dt) {
        object->SetPosition(start);
        game::SlideStep(*object, end, speed, dt);
        return object->GetPosition();
    }
    testing_support::EngineFixture f;
    engine::SceneObject* object = nullptr;
};

TEST_F(SlideStep, MovesAtSpeedAlongTheStraightLineAndLandsExactly) {
    struct Case {
        const char* what;
        Vec3 start, end;
        float speed, dt;
        Vec3 want;
    } cases[] = {
        {"one step along x", {0, 0, 0}, {9, 0, 0}, 10, 0.1f, {1, 0, 0}},
        {"diagonal, 3-4-5", {0, 0, 0}, {3, 4, 0}, 10, 0.1f, {0.6f, 0.8f, 0}},
        {"z takes part too", {0, 0, 4}, {0, 0, -4}, 10, 0.1f, {0, 0, 3}},
        {"exactly one step away lands on the end", {0, 0, 0}, {1, 0, 0}, 10, 0.1f, {1, 0, 0}},
        {"closer than one step lands on the end, no overshoot", {0.95f, 2, -4}, {1, 2, -4}, 10, 0.1f, {1, 2, -4}},
        {"zero frame time stays put", {5, 5, 5}, {0, 0, 0}, 10, 0, {5, 5, 5}},
    };
    for (const Case& c : cases) {
        const Vec3 got = StepFrom(c.start, c.end, c.speed, c.dt);
        EXPECT_NEAR(got.x, c.want.x, 1e-6f) << c.what;
        EXPECT_NEAR(got.y, c.want.y, 1e-6f) << c.what;
        EXPECT_NEAR(got.z, c.want.z, 1e-6f) << c.what;
    }
    // Landing is exact, not merely near.
    EXPECT_EQ(StepFrom({0.95f, 2, -4}, {1, 2, -4}, 10, 0.1f), (Vec3{1, 2, -4}));
}

TEST_F(SlideStep, AnObjectWithinTheArrivalDistanceIsNotRewritten) {
    // 5e-6 off in x: d^2 = 2.5e-11, below the threshold, so the object keeps its own position.
    const Vec3 end{1.75f, -3.68f, -4};
    const Vec3 almost{end.x + 5e-6f, end.y, end.z};
    EXPECT_EQ(StepFrom(almost, end, 10, 1.0f / 60), almost);
    EXPECT_TRUE(game::IsAtEndPosition(almost, end));
    // 2e-5 off: d^2 = 4e-10 is above it; the step lands on the end.
    const Vec3 farther{end.x + 2e-5f, end.y, end.z};
    EXPECT_FALSE(game::IsAtEndPosition(farther, end));
    EXPECT_EQ(StepFrom(farther, end, 10, 1.0f / 60), end);
}

TEST_F(SlideStep, ANotANumberDistanceCountsAsNotArrived) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(game::IsAtEndPosition({nan, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(game::IsAtEndPosition({0, 0, 0}, {0, nan, 0}));
}

TEST_F(SlideStep, ManyFramesArriveAndThenRest) {
    object->SetPosition({-9, -3.8f, -2});
    const Vec3 end{-1.6f, -3.8f, -2};
    int frames = 0;
    while (!game::IsAtEndPosition(object->GetPosition(), end) && frames < 1000) {
        game::SlideStep(*object, end, 10, 1.0f / 60);
        ++frames;
    }
    // 7.4 units at 10 per second: 0.74 s, 45 frames of 1/60 s (the last one lands).
    EXPECT_EQ(frames, 45);
    const Vec3 rested = object->GetPosition();
    game::SlideStep(*object, end, 10, 1.0f / 60);
    EXPECT_EQ(object->GetPosition(), rested);
}

} // namespace
