// Touch dispatch: which object gets which message, frame by frame.

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "game/input/TouchInput.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using testing_support::EngineFixture;

// The camera shows 10 x 17.78 world units around (0, 0); 1080 x 1920 pixels: 108 px per unit.
const char* kScene = R"({"name": "A", "objects": [
    {"name": "Camera", "position": [0, 0, -10], "camera": {"size": 8.888889},
     "behaviours": [{"type": "TouchInput", "touchInputMask": [1]}]},
    {"name": "Left", "layer": 1, "position": [-3, 0, 0], "collider": {"radius": 1}, "behaviours": [{"type": "HookRecorder"}]},
    {"name": "Right", "layer": 1, "position": [3, 0, 0], "collider": {"radius": 1}, "behaviours": [{"type": "HookRecorder"}]},
    {"name": "Hidden", "layer": 2, "position": [0, 5, 0], "collider": {"radius": 1}, "behaviours": [{"type": "HookRecorder"}]}]})";

// The constructor loads scene A and runs one frame, then clears the log, so entries from start-up
// never reach a test. Finger only queues an event; nothing is dispatched until the next Frame,
// which is why each test queues first and steps afterwards.
class TouchDispatch : public ::testing::Test {
protected:
    TouchDispatch() : f(testing_support::TestRegistry()) {
        f.AddScene(kScene);
        f.Load("A");
        f.Frame();
        f.log.Clear();
    }
    // Turns a world point into the pixels that a platform event carries. At 108 pixels per unit,
    // the centre of Left at x -3 lies 324 pixels to the left of the screen's middle.
    engine::Vec3 Screen(float x, float y) { return f.engine->WorldToScreen(*f.Find("Camera"), {x, y, 0}); }
    void Finger(engine::InputEvent::Kind kind, int id, float x, float y) {
        const engine::Vec3 s = Screen(x, y);
        f.platform.Queue({kind, id, s.x, s.y, 0, {}});
    }
    // The log is emptied before the step, so counts read afterwards cover this one frame and are
    // not running totals.
    void Frame() {
        f.log.Clear();
        f.Frame();
    }
    std::vector<std::string> Log() { return f.log.GetEntries(); }
    const std::vector<engine::ObjectRef>& List() { return f.World().FindObjectOfType<game::TouchInput>()->TouchList(); }
    EngineFixture f;
};

using K = engine::InputEvent::Kind;
using Lines = std::vector<std::string>;

TEST_F(TouchDispatch, TwoFingersOnOneObjectInOneFrameAreTwoTaps) {
    Finger(K::FingerDown, 1, -3, 0);
    // This point is about 0.54 units from Left's centre, inside its radius of 1, so both fingers
    // hit the same object.
    Finger(K::FingerDown, 2, -2.5f, 0.2f);
    Frame();
    // The camera's dispatch is the first behaviour to update.
    EXPECT_EQ(Log(), (Lines{"Left.OnTouchDown", "Left.OnTouchDown", "Left.OnUpdate", "Right.OnUpdate", "Hidden.OnUpdate"}));
    // The list holds one entry per finger, not per object. That is why Left is later sent two
    // exits.
    EXPECT_EQ(List().size(), 2u);
    // Lifting both: two ups, then nothing while no finger is down; the next touch elsewhere exits twice.
    Finger(K::FingerUp, 1, -3, 0);
    Finger(K::FingerUp, 2, -2.5f, 0.2f);
    Frame();
    EXPECT_EQ(f.log.Count("Left.OnTouchUp"), 2);
    Frame();
    EXPECT_EQ(f.log.Count("Left.OnTouchExit"), 0);
    Finger(K::FingerDown, 3, 3, 0);
    Frame();
    EXPECT_EQ(f.log.Count("Left.OnTouchExit"), 2);
    EXPECT_EQ(f.log.Count("Right.OnTouchDown"), 1);
}

TEST_F(TouchDispatch, HoldingStaysAndSlidingOffExits) {
    Finger(K::FingerDown, 1, 3, 0);
    Frame();
    // No event is queued for this frame: the finger is still held from the one before, and that
    // alone must produce the stay.
    Frame();
    EXPECT_EQ(f.log.Count("Right.OnTouchStay"), 1);
    // Four units below Right's centre is well outside its radius of 1 but still on the screen, so
    // the finger is down and hits nothing.
    Finger(K::FingerMove, 1, 3, -4);  // off onto empty space
    Frame();
    EXPECT_EQ(f.log.Count("Right.OnTouchExit"), 1);
    Frame();
    EXPECT_EQ(f.log.Count("Right.OnTouchExit"), 0);  // it has been exited already
}

TEST_F(TouchDispatch, ARemovedObjectGetsNoExit) {
    Finger(K::FingerDown, 1, -3, 0);
    Frame();
    f.World().RequestRemoval(*f.Find("Left"));
    Frame();  // the removal is carried out at the end of this frame
    // Moving the finger off is what would normally send Left its exit. By now Left is gone from
    // the world, so the dispatch has to cope with an object it touched earlier that no longer
    // exists.
    Finger(K::FingerMove, 1, 0, -4);
    Frame();
    EXPECT_EQ(f.log.Count("Left.OnTouchExit"), 0);
}

TEST_F(TouchDispatch, ObjectsOffTheMaskAreNotHit) {
    // The finger lands exactly on Hidden's centre, so only its layer, 2 against a mask of 1, can
    // keep it from being hit.
    Finger(K::FingerDown, 1, 0, 5);
    Frame();
    EXPECT_EQ(f.log.Count("Hidden.OnTouchDown"), 0);
    EXPECT_TRUE(List().empty());
}

TEST(TouchDispatchMask, TheEmptyMaskHitsNothing) {
    EngineFixture f(testing_support::TestRegistry());
    // The behaviour is given no touchInputMask here, and a mask left out has to mean no layer at
    // all, not every layer.
    f.AddScene(R"({"name": "A", "objects": [
        {"name": "Camera", "camera": {"size": 5}, "behaviours": [{"type": "TouchInput"}]},
        {"name": "Thing", "collider": {"radius": 3}, "behaviours": [{"type": "HookRecorder"}]}]})");
    f.Load("A");
    f.Tap({0, 0, 0});
    f.Frames(2);
    EXPECT_FALSE(f.log.Contains("Thing.OnTouchDown"));
}

} // namespace
