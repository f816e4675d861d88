// Exit slides on the real menu scenes: what a press does, when the scene changes, and what it is
// independent of (frame time, a second press, a second button, missing objects).

#include <gtest/gtest.h>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "game/state/GameControl.hpp"
#include "tests/game/screens/ScreenFixture.hpp"

namespace {

using game::GameControl;
using screens_test::ScreenFixture;

class ExitSlide : public ::testing::Test {
protected:
    ScreenFixture s;
};

TEST_F(ExitSlide, APlayPressCountsAGameZeroesTheScoreAndLoadsAfterTheDelay) {
    s.Load("Start Menu");
    s.Wait(1);
    GameControl::GameCountTracker = 7;
    GameControl::control->score = 12;
    s.Tap("Play Button");
    s.Frame();
    EXPECT_EQ(GameControl::GameCountTracker, 8);
    EXPECT_EQ(GameControl::control->score, 0);
    for (const char* ball : {"BlueBall", "PurpleBall", "YellowBall"}) EXPECT_EQ(s.Object(ball).GetSprite()->sprite, "") << ball;
    // A second press 0.15 s later repeats everything, chime included; the first routine still decides.
    s.Frames(9);
    GameControl::control->score = 3;
    s.Tap("Play Button");
    s.Frame();
    EXPECT_EQ(GameControl::GameCountTracker, 9);
    EXPECT_EQ(GameControl::control->score, 0);
    EXPECT_EQ(s.Object("Play Chime").GetAudio()->GetPlays(), 2);
    s.Frames(13);  // 23 frames after the first press
    EXPECT_EQ(s.Scene(), "Start Menu");
    EXPECT_EQ(GameControl::previousSceneName, "");
    s.Frame();  // the 24th: 0.4 s
    EXPECT_EQ(s.Scene(), "Level 1");
    EXPECT_EQ(GameControl::previousSceneName, "Start Menu");
}

TEST_F(ExitSlide, WithSoundOffThePlayPressPlaysNoChime) {
    s.Load("Start Menu");
    s.Wait(1);
    GameControl::soundOn = false;
    s.Tap("Play Button");
    s.Frame();
    EXPECT_EQ(GameControl::GameCountTracker, 1);
    EXPECT_EQ(s.Object("Play Chime").GetAudio()->GetPlays(), 0);
}

TEST_F(ExitSlide, ZeroFrameTimeMovesNothingButTheRealTimeDelayStillRunsOut) {
    s.Load("Start Menu");
    s.Wait(1);
    s.f.platform.QueueApp(engine::AppEvent::FocusLost);  // game time stops; real time goes on
    s.Frame();
    ASSERT_EQ(s.f.engine->GetTime().deltaTime, 0.0f);
    const engine::Vec3 title = s.Object("Title Top").GetPosition();
    s.Tap("Store");
    s.Frames(21);  // the press and 20 more: 0.333 s
    EXPECT_EQ(s.Object("Title Top").GetPosition(), title);
    EXPECT_EQ(s.Scene(), "Start Menu");
    s.Frame();  // 0.35 s of real time after the press
    EXPECT_EQ(s.Scene(), "Store");
}

TEST_F(ExitSlide, TwoButtonsPressedInOneTransitionBothCountAndTheFirstDelayToEndDecides) {
    s.Load("Game Over");
    s.Wait(2);
    s.Tap("Play Again Button");  // 0.5 s
    s.Frame();
    s.Frames(2);
    s.Tap("Main Menu Button");   // 0.4 s, pressed 3 frames later: ends first
    s.Frame();
    EXPECT_EQ(GameControl::GameCountTracker, 2);
    s.Frames(23);
    EXPECT_EQ(s.Scene(), "Game Over");
    s.Frame();  // 0.4 s after the main-menu press, 0.45 s after the play-again press
    EXPECT_EQ(s.Scene(), "Start Menu");
}

TEST_F(ExitSlide, EntriesWhoseObjectsAreMissingAreSkipped) {
    // A start menu with nothing but the play button: the press still runs and the scene still changes.
    s.f.AddScene(R"({"name": "Bare Menu", "objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "camera": {"size": 5},
         "behaviours": [{"type": "TouchInput", "touchInputMask": [5]}]},
        {"name": "GameControl", "behaviours": [{"type": "GameControl"}]},
        {"name": "Play Button", "layer": 5, "position": [0, 0, -4], "collider": {"shape": "box", "size": [2, 1]},
         "behaviours": [{"type": "PlayButtonMainMenu"}]},
        {"name": "StartScreenLoadMovement", "behaviours": [{"type": "StartScreenLoadMovement"}]}]})");
    s.Load("Bare Menu");
    s.Frame();
    s.Tap("Play Button");
    s.Frames(5);
    EXPECT_EQ(GameControl::GameCountTracker, 1);
    EXPECT_NE(s.Object("Play Button").GetPosition(), (engine::Vec3{0, 0, -4}));
    s.Frames(20);
    EXPECT_EQ(s.Scene(), "Level 1");
}

TEST_F(ExitSlide, TheStoresMainMenuButtonWaitsFiftySecondsAndLogsEveryPress) {
    s.Load("Store");
    s.Frame();
    EXPECT_TRUE(s.f.log.Contains("Star called from store main menu"));
    s.Tap("Main Menu Button");
    s.Frame();
    const engine::Vec3 button = s.Object("Main Menu Button").GetPosition();
    s.Wait(10);
    s.Tap("Main Menu Button");
    s.Wait(39.9);
    EXPECT_EQ(s.Scene(), "Store");
    EXPECT_EQ(s.Object("Main Menu Button").GetPosition(), button);  // nothing slides on this screen
    EXPECT_EQ(s.f.log.Count("TouchDown Called"), 2);
    s.Wait(0.1);
    EXPECT_EQ(s.Scene(), "Start Menu");
    EXPECT_EQ(GameControl::previousSceneName, "Store");
}

} // namespace
