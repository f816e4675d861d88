// Balls: the split rule, what a tap does to the session and the ball, and removal by any trigger.

#include <gtest/gtest.h>

#include "engine/physics/RigidBody.hpp"
#include "game/play/BallBehavior3D.hpp"
#include "game/play/GameSession.hpp"
#include "game/state/GameControl.hpp"
#include "tests/game/play/PlayFieldFixture.hpp"

namespace {

using game::BallBehavior3D;

// The rows fit a divisor of c that grows with n: 1 and 2 split whatever c is, 3 to 10 need a
// multiple of 7, 11 to 15 of 8, 16 to 20 of 9 and 21 to 27 of 11. From 28 on, and at 0, nothing
// splits. Both sides of most band edges have a row, so a shifted edge shows up: with c 14, n 10
// splits and n 11 does not.
TEST(SplitRule, DividesByTheCrowdSize) {
    struct Case { int n, c; bool split; };
    const Case cases[] = {
        {1, 1, true},   {2, 2, true},   {1, 0, true},    {2, 5, true},
        {3, 3, false},  {3, 7, true},   {10, 14, true},  {10, 15, false},
        {11, 14, false}, {11, 16, true}, {15, 24, true},  {15, 28, false},
        {16, 18, true}, {20, 27, true},  {20, 24, false},
        {21, 22, true}, {27, 33, true},  {21, 20, false}, {21, 30, false},   // 11, not 10
        {28, 0, false}, {28, 77, false}, {40, 11, false}, {0, 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BallBehavior3D::ShouldSplit(c.n, c.c), c.split) << "n " << c.n << " c " << c.c;
}

// The constructor loads nothing, so each test calls p.Load with its own balls before it uses Ball,
// Session or GameControl::control.
class Balls : public ::testing::Test {
protected:
    engine::SceneObject* Ball() { return p.f.World().Find("Ball"); }
    game::GameSession* Session() { return p.f.World().FindObjectOfType<game::GameSession>(); }
    play_tests::PlayField p;
};

TEST_F(Balls, EveryTapPushesWithinTheBoundsAndScores) {
    p.Load("," + play_tests::BallJson(0, 0));
    engine::SceneObject* ball = Ball();
    for (int tap = 1; tap <= 40; ++tap) {
        ball->SendMessage("OnTouchDown");
        // The velocity is read before the frame runs, so it is the push itself and not what a
        // physics step or a collision with a split-off ball has made of it.
        const engine::Vec3 v = ball->GetBody()->GetVelocity();
        EXPECT_GE(v.x, -33.0f);
        EXPECT_LE(v.x, 33.0f);
        EXPECT_GE(v.y, 11.0f);
        EXPECT_LE(v.y, 15.0f);
        EXPECT_EQ(game::GameControl::control->score, tap);
        p.f.Frame();
    }
    EXPECT_EQ(Session()->tapCounter, 40);
}

TEST_F(Balls, ACeaseSplitPauseOnlyPushes) {
    p.Load("," + play_tests::BallJson(0, 0));
    // These are the two switches that a tapped CeaseCellSplit turns off. With both off, a tap
    // still pushes and scores, but neither splits the ball nor counts towards tapCounter.
    BallBehavior3D::spawnBalls = false;
    Session()->ShouldCountTaps = false;
    Ball()->SendMessage("OnTouchDown");
    p.f.Frame();
    EXPECT_EQ(p.Balls(), 1);
    EXPECT_EQ(Session()->tapCounter, 0);
    EXPECT_EQ(p.f.log.Count("BALL SPAWNED"), 0);
    EXPECT_EQ(game::GameControl::control->score, 1);
}

TEST_F(Balls, ABallSplitOffThisFrameCanBeTappedAtOnce) {
    p.Load("," + play_tests::BallJson(0, 0));
    BallBehavior3D* first = Ball()->GetBehaviour<BallBehavior3D>();
    Ball()->SendMessage("OnTouchDown");
    // The clone can be reached through the first ball as soon as the message returns, before any
    // frame has run.
    engine::SceneObject* clone = first->clone.GetObject();
    ASSERT_NE(clone, nullptr);
    // Makes sure the case is the intended one: the second tap must reach a ball whose start has
    // not run yet.
    ASSERT_FALSE(clone->GetBehaviour<BallBehavior3D>()->HasStarted());
    clone->SendMessage("OnTouchDown");   // a second finger in the same frame
    EXPECT_EQ(game::GameControl::control->score, 2);
    EXPECT_EQ(Session()->tapCounter, 2);
    p.f.Frame();
    // Each tap splits, because the rule always allows it with one or two balls: 1 becomes 2, then
    // 2 becomes 3.
    EXPECT_EQ(p.Balls(), 3);
}

TEST_F(Balls, AnyTriggerRemovesTheBall) {
    // The trigger has an ordinary name and no tag or behaviour, so the ball cannot be relying on
    // any of these when it is removed.
    p.Load(R"(,{"name": "Somewhere", "position": [0, -3, 0], "body": {"type": "static"},
                "collider": {"shape": "box", "size": [10, 1], "trigger": true}})" "," + play_tests::BallJson(0, 0));
    // The field has no gravity, so the ball needs this speed. It meets the box's top at -2.5 after
    // falling 2 units, about a tenth of a second, well within the 30 frames.
    Ball()->GetBody()->SetVelocity({0, -20, 0});
    p.f.Frames(30);
    EXPECT_EQ(p.Balls(), 0);
}

TEST_F(Balls, SoundOffPlaysNothingButScoresAndSplits) {
    // All three sound slots name the same source, so its play count is right whichever of them the
    // ball picks.
    p.Load(R"(,{"name": "Tap", "audio": {"clip": "tap_1"}},)" +
           std::string(R"({"name": "Ball", "tag": "Ball", "layer": 8, "body": {"type": "dynamic"}, "collider": {"shape": "circle"},
               "behaviours": [{"type": "BallBehavior3D", "tappyBallsVar": "Ball",
                               "TapSoundOne": "Tap", "TapSoundTwo": "Tap", "TapSoundThree": "Tap"}]})"));
    game::GameControl::soundOn = false;
    Ball()->SendMessage("OnTouchDown");
    EXPECT_EQ(p.f.Find("Tap")->GetAudio()->GetPlays(), 0);
    EXPECT_EQ(p.f.log.Count("BALL SPAWNED"), 1);
    game::GameControl::soundOn = true;
    Ball()->SendMessage("OnTouchDown");
    EXPECT_EQ(p.f.Find("Tap")->GetAudio()->GetPlays(), 1);
}

} // namespace
