// The decorative menu balls: random pushes in their ranges, a tap sound only with sound on, and the start
// menu's balls (not the store's) ending in a trigger.

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/screens/HomeScreenBall.hpp"
#include "game/screens/StoreScreenBall.hpp"
#include "game/state/GameControl.hpp"
#include "tests/game/screens/ScreenFixture.hpp"

namespace {

using game::GameControl;

// Exercises the menu balls by calling their hooks directly or by tapping them, then reads the push
// fields, the body's velocity and the mixer's recorded events. This helper counts the "oneshot"
// events. Recorded events add up over a test, so silence or one more sound is shown by comparing
// with a count taken earlier.
std::size_t OneShots(const engine::RecordingMixer& mixer) {
    std::size_t n = 0;
    for (const auto& e : mixer.GetEvents()) n += e.what == "oneshot";
    return n;
}
using screens_test::ScreenFixture;

TEST(MenuBall, PushesStayInTheirRangesAndReplaceTheVelocity) {
    for (const char* scene : {"Start Menu", "Store"}) {
        ScreenFixture s;
        s.Load(scene);
        s.Frame();
        engine::SceneObject& ball = s.Object("PurpleBall");
        auto* b = ball.GetBehaviour<game::MenuBall>();
        ASSERT_NE(b, nullptr);
        for (int tap = 0; tap < 40; ++tap) {
            // Starts each round far outside both push ranges. Were the push added instead of
            // replacing the velocity, x would end between 95 and 105 and the equality checks would
            // fail.
            ball.GetBody()->SetVelocity({100, -100, 0});
            b->OnTouchDown();
            EXPECT_GE(b->xPush, -5.0f);
            EXPECT_LE(b->xPush, 5.0f);
            EXPECT_GE(b->yPush, 2.0f);
            EXPECT_LE(b->yPush, 4.0f);
            EXPECT_EQ(ball.GetBody()->GetVelocity().x, b->xPush) << scene;
            EXPECT_EQ(ball.GetBody()->GetVelocity().y, b->yPush) << scene;
        }
    }
}

TEST(MenuBall, EachTapSoundCanBeChosenAndNoneWithSoundOff) {
    ScreenFixture s;
    s.Load("Start Menu");
    s.Frame();
    auto* b = s.Object("BlueBall").GetBehaviour<game::MenuBall>();
    std::set<int> chosen;
    // The choice is random, so the loop is long: if three sounds are equally likely, 60 taps miss
    // a given one with a chance of about 3 in 100 billion.
    for (int tap = 0; tap < 60; ++tap) {
        b->OnTouchDown();
        chosen.insert(b->soundFileSelect);
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));
    const std::size_t played = OneShots(s.f.mixer);
    EXPECT_EQ(played, 60u);
    // Switched off while the ball already exists, so the ball must look at the setting on each
    // touch and not keep a copy from its start.
    GameControl::soundOn = false;
    b->OnTouchDown();
    EXPECT_EQ(OneShots(s.f.mixer), played);
}

TEST(MenuBall, OnlyTheStartMenusBallsGoInATrigger) {
    for (const char* scene : {"Start Menu", "Store"}) {
        ScreenFixture s;
        s.Load(scene);
        s.Frame();
        engine::SceneObject& ball = s.Object("YellowBall");
        ball.GetBehaviour<game::MenuBall>()->OnTriggerEnter(s.Object("Floor"));
        // The removal is checked only after a further frame, not straight after the hook.
        s.Frame();
        const bool home = std::string(scene) == "Start Menu";
        EXPECT_EQ(s.f.World().Find("YellowBall") == nullptr, home) << scene;
    }
}

TEST(MenuBall, AfterAPressTheUndrawnBallsStillAnswerTaps) {
    ScreenFixture s;
    s.Load("Start Menu");
    s.Wait(1);
    s.Tap("Store");
    s.Frame();
    ASSERT_EQ(s.Object("BlueBall").GetSprite()->sprite, "");
    // Counted after the Store press, so a sound made by that press cannot pass for the ball's.
    const std::size_t played = OneShots(s.f.mixer);
    s.Tap("BlueBall");
    s.Frame();
    EXPECT_EQ(OneShots(s.f.mixer), played + 1);
}

} // namespace
