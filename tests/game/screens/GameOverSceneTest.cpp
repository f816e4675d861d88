// The game-over screen on its real scene file: the first frame's order (the intro's lookups before the
// button lock), the lock itself, and the main-menu exit's reset of the game session.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/scene/Json.hpp"
#include "game/screens/GameOverSceneStartingMovement.hpp"
#include "game/state/GameControl.hpp"
#include "tests/game/screens/ScreenFixture.hpp"

namespace {

using game::GameControl;
using screens_test::ScreenFixture;

TEST(GameOverScene, TheIntroComesBeforeTheButtonLockInFileOrder) {
    // First-frame hooks run in creation order, which is file order: this is what guarantees the order.
    std::ifstream in(std::string(JUGGLE_SOURCE_DIR) + "/scenes/game_over.json");
    const engine::Json scene = engine::Json::parse(in);
    int intro = -1, lock = -1, i = 0;
    for (const engine::Json& o : scene.at("objects")) {
        for (const engine::Json& b : o.value("behaviours", engine::Json::array())) {
            if (b.at("type") == "GameOverSceneStartingMovement") intro = i;
            if (b.at("type") == "PauseScript") lock = i;
        }
        ++i;
    }
    ASSERT_GE(intro, 0);
    ASSERT_GE(lock, 0);
    EXPECT_LT(intro, lock);
}

TEST(GameOverScene, TheIntroFindsTheButtonsThatTheLockThenSwitchesOff) {
    ScreenFixture s;
    s.Load("Game Over");
    s.Frame();
    auto* intro = s.Object("GameOverSceneStartingMovement").GetBehaviour<game::GameOverSceneStartingMovement>();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->HomeButton.Get(), &s.Object("Main Menu Button"));
    EXPECT_EQ(intro->PlayAgainButton.Get(), &s.Object("Play Again Button"));
    EXPECT_EQ(intro->RateButton.Get(), &s.Object("RateOnPlayStore"));
    EXPECT_EQ(intro->RewardedAdButton.Get(), &s.Object("Rewarded Ad"));
    for (const char* b : {"Main Menu Button", "Play Again Button", "RateOnPlayStore", "Rewarded Ad"})
        EXPECT_FALSE(s.Object(b).IsActive()) << b;
}

TEST(GameOverScene, LockedButtonsIgnoreTouchesForOneSecondWhileTheChallengeWorksAtOnce) {
    ScreenFixture s;
    s.Load("Game Over");
    // Taps on each locked button where it is, every few frames, for most of the first second.
    for (int frame = 0; frame < 54; ++frame) {
        if (frame % 6 == 1)
            for (const char* b : {"Main Menu Button", "Play Again Button", "RateOnPlayStore", "Rewarded Ad"}) s.Tap(b);
        s.Frame();
    }
    EXPECT_EQ(GameControl::GameCountTracker, 0);
    EXPECT_TRUE(s.f.platform.GetOpenedLinks().empty());
    s.Tap("Challenge Friend Button");
    s.Frame();
    EXPECT_EQ(GameControl::GameCountTracker, 1);
    s.Wait(0.2);
    // Unlocked at 1 s: the rate button answers now.
    s.Tap("RateOnPlayStore");
    s.Frame();
    ASSERT_EQ(s.f.platform.GetOpenedLinks().size(), 1u);
    EXPECT_EQ(s.f.platform.GetOpenedLinks()[0], "market://details?id=com.juggle.game");
}

TEST(GameOverScene, TheMainMenuExitZeroesTheScoreJustBeforeTheLoad) {
    ScreenFixture s;
    s.Load("Game Over");
    s.Wait(2);
    const engine::ObjectRef session(&s.Object("Game Session"));
    s.Tap("Main Menu Button");
    s.Frame();
    EXPECT_TRUE(session);
    GameControl::control->score = 5;  // whatever happens meanwhile, the exit leaves 0
    s.Frames(24);
    EXPECT_EQ(s.Scene(), "Start Menu");
    EXPECT_EQ(GameControl::control->score, 0);
    EXPECT_EQ(GameControl::GameCountTracker, 1);
}

TEST(GameOverScene, TheMainMenuExitResetsTheSessionBeforeTheLoad) {
    ScreenFixture s;
    // "Other" is made before "Session": a plain scene change would switch it off first. The reset removes
    // the session at the end of the frame, before the load switches off the rest.
    s.f.AddScene(R"({"name": "Reset Check", "objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "camera": {"size": 5},
         "behaviours": [{"type": "TouchInput", "touchInputMask": [5]}]},
        {"name": "GameControl", "behaviours": [{"type": "GameControl"}]},
        {"name": "Other", "behaviours": [{"type": "HookRecorder"}]},
        {"name": "Session", "behaviours": [{"type": "GameSession"}, {"type": "HookRecorder"}]},
        {"name": "Main Menu Button", "layer": 5, "collider": {"shape": "box", "size": [2, 1]},
         "behaviours": [{"type": "MainMenuFromGameOver"}]}]})");
    s.Load("Reset Check");
    s.Frame();
    s.Tap("Main Menu Button");
    s.Frames(25);
    ASSERT_EQ(s.Scene(), "Start Menu");
    const auto& log = s.f.log.GetEntries();
    const auto session = std::find(log.begin(), log.end(), "Session.OnDisable");
    const auto other = std::find(log.begin(), log.end(), "Other.OnDisable");
    ASSERT_NE(session, log.end());
    ASSERT_NE(other, log.end());
    EXPECT_LT(session, other);
}

TEST(GameOverScene, TheRateLinkUsesTheSettingsIdentifier) {
    ScreenFixture s;
    s.settings.applicationId = "org.example.juggle";
    s.Load("Game Over");
    s.Wait(1.5);
    s.Tap("RateOnPlayStore");
    s.Frame();
    ASSERT_EQ(s.f.platform.GetOpenedLinks().size(), 1u);
    EXPECT_EQ(s.f.platform.GetOpenedLinks()[0], "market://details?id=org.example.juggle");
    EXPECT_EQ(s.Scene(), "Game Over");
}

TEST(GameOverScene, ALockWithoutItsButtonsAndARateButtonWithoutSettingsStillWork) {
    // No tagged buttons, no settings service: the lock finds nothing to switch, and the rate link falls
    // back on the platform's own application identifier.
    testing_support::EngineFixture f(testing_support::TestRegistry());
    f.AddScene(R"({"name": "Bare", "objects": [
        {"name": "Lock", "behaviours": [{"type": "PauseScript"}]},
        {"name": "Rate", "behaviours": [{"type": "RateOnPlayStore"}]}]})");
    f.Load("Bare");
    f.Frames(70);
    f.Find("Rate")->SendMessage("OnTouchDown");
    ASSERT_EQ(f.platform.GetOpenedLinks().size(), 1u);
    EXPECT_EQ(f.platform.GetOpenedLinks()[0], "market://details?id=com.juggle.test");
}

} // namespace
