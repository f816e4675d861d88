// Layers and depth decide what meets; triggers report to both sides; the touch ray takes the nearest hit.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/SceneError.hpp"
#include "engine/scene/SceneManager.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using testing_support::EngineFixture;
using testing_support::HookRecorder;

// Three balls fall onto a shelf: one on a layer that ignores it, one at a depth that misses it.
const char* kShelf = R"({"name": "A",
  "physics": {"gravity": [0, -10], "ignore": [[3, 4]]},
  "objects": [
    {"name": "Shelf", "layer": 4, "position": [0, 0, 0], "collider": {"shape": "box", "size": [40, 1], "depth": 2}},
    {"name": "Lands", "layer": 1, "position": [-5, 3, 0], "body": {"mass": 1}, "collider": {"radius": 0.5, "depth": 1}},
    {"name": "OtherLayer", "layer": 3, "position": [0, 3, 0], "body": {"mass": 1}, "collider": {"radius": 0.5, "depth": 1}},
    {"name": "OtherDepth", "layer": 1, "position": [5, 3, -15], "body": {"mass": 1}, "collider": {"radius": 0.5, "depth": 1}}
  ]})";

TEST(Physics, LayersAndDepthDecideWhatMeets) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(kShelf);
    f.Load("A");
    f.Frames(120);
    EXPECT_NEAR(f.Find("Lands")->GetPosition().y, 1.0f, 0.05f);
    EXPECT_LT(f.Find("OtherLayer")->GetPosition().y, -5.0f);
    EXPECT_LT(f.Find("OtherDepth")->GetPosition().y, -5.0f);
    EXPECT_FLOAT_EQ(f.Find("OtherDepth")->GetPosition().z, -15.0f);  // z stays on the transform
}

TEST(Physics, MovingIntoDepthOfAColliderRefilters) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(kShelf);
    f.Load("A");
    engine::SceneObject* o = f.Find("OtherDepth");
    o->SetPosition({5, 3, 0});
    f.Frames(120);
    EXPECT_NEAR(o->GetPosition().y, 1.0f, 0.05f);
}

TEST(Physics, ATriggerEntryReachesBothSidesOnce) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "physics": {"gravity": [0, -10]}, "objects": [
        {"name": "Trigger", "position": [0, 0], "collider": {"shape": "box", "size": [10, 1], "trigger": true},
         "behaviours": [{"type": "HookRecorder"}]},
        {"name": "Ball", "position": [0, 2], "body": {}, "collider": {"radius": 0.5}, "behaviours": [{"type": "HookRecorder"}]}]})");
    f.Load("A");
    f.Frames(60);
    EXPECT_EQ(f.log.Count("Trigger.OnTriggerEnter Ball"), 1);
    EXPECT_EQ(f.log.Count("Ball.OnTriggerEnter Trigger"), 1);
}

TEST(Physics, AForceActsOverOneFixedStep) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "physics": {"gravity": [0, 0]}, "objects": [
        {"name": "Ball", "body": {"mass": 2}, "collider": {"radius": 0.5}}]})");
    f.Load("A");
    engine::RigidBody* body = f.Find("Ball")->GetBody();
    EXPECT_FLOAT_EQ(body->GetMass(), 2.0f);
    body->AddForce({0, -350, 0});
    f.Frames(3);  // one fixed step (1/50 s) falls in the first two frames
    EXPECT_NEAR(body->GetVelocity().y, -350.0f * 0.02f / 2.0f, 1e-3);
}

TEST(Physics, AHitBouncesOnlyAboveTheLowerMinBounceSpeed) {
    // A bouncy ball dropped onto a floor meets it at about 6 units a second.
    struct Case {
        const char* floor;
        const char* ball;
        bool bounces;
    };
    const char* dead = ", \"minBounceSpeed\": 10";
    const Case cases[] = {{"", "", true}, {dead, "", true}, {dead, dead, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("floor") + c.floor + ", ball" + c.ball);
        EngineFixture f(HookRecorder::AloneInRegistry());
        f.AddScene(std::string(R"({"name": "A", "physics": {"gravity": [0, -10]}, "objects": [
            {"name": "Floor", "collider": {"shape": "box", "size": [10, 1], "bounciness": 0)") + c.floor + R"(}},
            {"name": "Ball", "position": [0, 2.5], "body": {}, "collider": {"radius": 0.5, "bounciness": 1)" + c.ball + "}}]}");
        f.Load("A");
        float fastestUp = 0;
        for (int i = 0; i < 60; ++i) {
            f.Frame();
            fastestUp = std::max(fastestUp, f.Find("Ball")->GetBody()->GetVelocity().y);
        }
        if (c.bounces) EXPECT_GT(fastestUp, 4.0f);
        else EXPECT_LT(fastestUp, 0.5f);
    }
}

TEST(Physics, AMovingBodyIsDrawnBetweenItsLastTwoStepsAndAStillOneWhereItIs) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "physics": {"gravity": [0, 0]}, "objects": [
        {"name": "Ball", "body": {}, "collider": {"radius": 0.5}}]})");
    f.Load("A");
    engine::SceneObject* ball = f.Find("Ball");
    ball->GetBody()->SetVelocity({10, 0, 0});
    f.Frame(0.02);  // one fixed step a frame
    const engine::Vec3 before = ball->GetPosition();
    f.Frame(0.02);
    EXPECT_NEAR(ball->GetPosition().x, before.x + 0.2f, 1e-4);
    EXPECT_EQ(ball->DrawnPosition(0), before);
    EXPECT_EQ(ball->DrawnPosition(1), ball->GetPosition());
    // Moved between steps: a jump, drawn where it lands, then moving on from there.
    ball->SetPosition({-3, 2, 0});
    EXPECT_EQ(ball->DrawnPosition(0), (engine::Vec3{-3, 2, 0}));
    f.Frame(0.02);
    EXPECT_EQ(ball->DrawnPosition(0), (engine::Vec3{-3, 2, 0}));
    // Put to sleep mid-flight: from the next step on it is drawn where it stopped.
    ball->GetBody()->SetAwake(false);
    f.Frame(0.02);
    EXPECT_EQ(ball->DrawnPosition(0), ball->GetPosition());
    EXPECT_EQ(ball->DrawnPosition(0.5f), ball->GetPosition());
}

TEST(Physics, RayTakesTheNearestActiveHitOnTheMask) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "objects": [
        {"name": "Far", "layer": 1, "position": [0, 0, 5], "collider": {"radius": 1}},
        {"name": "Near", "layer": 1, "position": [0, 0, -2], "collider": {"radius": 1}},
        {"name": "Nearest but off the mask", "layer": 2, "position": [0, 0, -9], "collider": {"radius": 1}},
        {"name": "Nearest but inactive", "layer": 1, "active": false, "position": [0, 0, -8], "collider": {"radius": 1}},
        {"name": "Trigger", "layer": 3, "position": [3, 0, 0], "collider": {"radius": 1, "trigger": true}}]})");
    f.Load("A");
    engine::PhysicsWorld& p = f.engine->GetPhysics();
    auto hit = p.Raycast(0.2f, 0.1f, engine::LayerMask{1u << 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->GetName(), "Near");
    EXPECT_FLOAT_EQ(hit->point.z, -2.0f);
    EXPECT_FALSE(p.Raycast(0.2f, 0.1f, engine::LayerMask{}));          // the empty mask hits nothing
    EXPECT_FALSE(p.Raycast(1.5f, 1.5f, engine::LayerMask{~0u}));      // outside every circle
    ASSERT_TRUE(p.Raycast(3, 0, engine::LayerMask{1u << 3}));         // triggers count
}

// A position, turn, velocity or force that is not finite (a layout field so large that a row's place
// overflows) would stop the game in a Box2D assertion: it is refused, the body keeps its own, and the
// object's first such value is logged.
TEST(Physics, AValueThatIsNotFiniteMovesNoBodyAndIsSaidOnce) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "physics": {"gravity": [0, 0]},
        "objects": [{"name": "Ball", "position": [1, 2], "body": {}, "collider": {"radius": 0.5}}],
        "templates": {"Copy": {"name": "Copy", "body": {}, "collider": {"radius": 0.5}}}})");
    f.Load("A");
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();

    engine::SceneObject* copy = f.engine->GetScenes().Instantiate(engine::PrefabRef{"Copy"}, {0, -inf, 0}, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBody()->Box2D()->GetPosition(), b2Vec2(0, 0));
    EXPECT_EQ(f.log.Count("Physics: 'Copy' was given a position that is not finite; its body is made at (0, 0)"), 1);

    engine::SceneObject* ball = f.Find("Ball");
    ball->SetPosition({nan, 5, 0});
    ball->SetPosition({inf, 5, 0});
    ball->SetRotation(inf);
    ball->GetBody()->SetVelocity({0, nan, 0});
    ball->GetBody()->AddForce({inf, 0, 0});
    f.Frames(10);
    EXPECT_EQ(ball->GetBody()->Box2D()->GetPosition(), b2Vec2(1, 2));
    EXPECT_EQ(ball->GetBody()->Box2D()->GetAngle(), 0.0f);
    EXPECT_EQ(ball->GetBody()->GetVelocity().y, 0.0f);
    EXPECT_EQ(ball->GetPosition().x, 1.0f);
    const auto& entries = f.log.GetEntries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const std::string& e) { return e.rfind("Physics: 'Ball'", 0) == 0; }),
              1);
    EXPECT_EQ(f.log.Count("Physics: 'Ball' was given a position that is not finite; its body stays where it was"), 1);
}

// The game reads none of Box2D's step timings, so the library's timer is replaced by one that reads no
// clock: a crowded step (hundreds of overlapping balls, well over a millisecond's work) reports zero.
TEST(Physics, ValuesThePhysicsCannotTakeAreASceneErrorNotAStop) {
    const struct {
        const char* object;
        const char* error;
    } cases[] = {
        {R"("body": {"linearDamping": -0.5}, "collider": {"radius": 0.5})", "damping must not be negative"},
        {R"("body": {"angularDamping": -1}, "collider": {"radius": 0.5})", "damping must not be negative"},
        {R"("body": {}, "collider": {"shape": "box", "size": [0.0003, 0.0003]})", "is too small as scaled"},
        {R"("scale": 0, "body": {}, "collider": {"shape": "box", "size": [0.7, 0.7]})", "is too small as scaled"},
        {R"("scale": [1, 0], "collider": {"radius": 0.5})", ""},  // a circle keeps its larger side's size
        {R"("body": {}, "collider": {"radius": 0.01, "offset": [3000, 0]})", "'offset' is more than 1000 times"},
    };
    for (const auto& c : cases) {
        EngineFixture f(HookRecorder::AloneInRegistry());
        f.AddScene(std::string(R"({"name": "A", "objects": [{"name": "Bad", )") + c.object + "}]}");
        if (!*c.error) {
            EXPECT_NO_THROW(f.engine->GetScenes().CheckAll()) << c.object;
            continue;
        }
        try {
            f.engine->GetScenes().CheckAll();
            ADD_FAILURE() << c.object << ": no error";
        } catch (const engine::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(Physics, Box2DStepsReadNoClock) {
    b2World world(b2Vec2(0, -10));
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    for (int i = 0; i < 400; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(i % 20) * 0.3f, static_cast<float>(i / 20) * 0.3f);
        world.CreateBody(&def)->CreateFixture(&circle, 1.0f);
    }
    for (int i = 0; i < 3; ++i) world.Step(0.02f, 8, 3);
    EXPECT_EQ(world.GetProfile().step, 0.0f);
    EXPECT_EQ(world.GetProfile().solve, 0.0f);
}

} // namespace
