// Intro slides: the intro stops in the frame its completion object arrives, leaving the others part way;
// entries moved only while active wait while their object is off and then go on from where they are.

#include <gtest/gtest.h>

#include "game/screens/SlideStep.hpp"
#include "tests/game/screens/ScreenFixture.hpp"

namespace {

using engine::Vec3;
using screens_test::ScreenFixture;

TEST(IntroSlide, StopsInTheFrameTheCompletionObjectArrives) {
    ScreenFixture s;
    // "QR" is half a unit from its end (3 frames at 10 per second); the title is far away.
    s.f.AddScene(R"({"name": "Short Intro", "objects": [
        {"name": "Invite Friends", "position": [0, 40, -1]},
        {"name": "QR", "position": [0, 2.8, -1]},
        {"name": "LinkSceneLoadMovement", "behaviours": [{"type": "LinkSceneLoad"}]}]})");
    s.Load("Short Intro");
    engine::SceneObject& holder = s.Object("LinkSceneLoadMovement");
    int frames = 0;
    while (holder.IsActive() && frames < 100) {
        s.Frame();
        ++frames;
        // Never a frame in which QR has arrived and the intro still runs.
        EXPECT_EQ(game::IsAtEndPosition(s.Object("QR").GetPosition(), {0, 2.3f, -1}), !holder.IsActive()) << frames;
    }
    EXPECT_EQ(frames, 3);
    const Vec3 title = s.Object("Invite Friends").GetPosition();
    EXPECT_GT(title.y, 3.55f);
    EXPECT_LT(title.y, 40.0f);
    s.Frames(10);
    EXPECT_EQ(s.Object("Invite Friends").GetPosition(), title);
}

TEST(IntroSlide, AMissingHolderOrEntryIsNoCrash) {
    ScreenFixture s;
    s.f.AddScene(R"({"name": "No Holder", "objects": [
        {"name": "Intro", "behaviours": [{"type": "StartScreenLoadMovement"}]},
        {"name": "Play Button", "position": [0, -1, -4]}]})");
    s.Load("No Holder");
    s.Frames(30);
    EXPECT_EQ(s.Object("Play Button").GetPosition(), (Vec3{0, -0.46f, -4}));
}

TEST(IntroSlide, GameOverAdAndRateButtonsWaitForTheUnlockThenSlideFromWhereTheyAre) {
    ScreenFixture s;
    s.Load("Game Over");
    const Vec3 rateStart = s.Object("RateOnPlayStore").GetPosition();
    const Vec3 adStart = s.Object("Rewarded Ad").GetPosition();
    s.Wait(0.9);
    EXPECT_FALSE(s.Object("RateOnPlayStore").IsActive());
    EXPECT_EQ(s.Object("RateOnPlayStore").GetPosition(), rateStart);
    EXPECT_EQ(s.Object("Rewarded Ad").GetPosition(), adStart);
    // The main-menu and play-again buttons move while off ("always" entries).
    EXPECT_NE(s.Object("Main Menu Button").GetPosition(), (Vec3{-18.6f, -3.8f, -2}));
    s.Wait(0.2);
    EXPECT_TRUE(s.Object("RateOnPlayStore").IsActive());
    EXPECT_GT(s.Object("RateOnPlayStore").GetPosition().y, rateStart.y);
    // The scene is laid out so the completion object arrives after both, and the intro brings all in.
    s.Wait(1);
    EXPECT_FALSE(s.Object("GameOverSceneStartingMovement").IsActive());
    EXPECT_TRUE(game::IsAtEndPosition(s.Object("RateOnPlayStore").GetPosition(), {1.6f, -2.6f, -2}));
    EXPECT_TRUE(game::IsAtEndPosition(s.Object("Rewarded Ad").GetPosition(), {-1.6f, -2.6f, -2}));
}

TEST(IntroSlide, EveryMenuIntroEndsWithAllItsPartsInPlace) {
    struct Case {
        const char* scene;
        const char* holder;
        const char* part;
        Vec3 end;
    } cases[] = {
        {"Start Menu", "StartScreenLoadMovement", "Currency Icon", {2.463f, 4.72f, -4}},
        {"Start Menu", "StartScreenLoadMovement", "Title Bottom", {0.552f, 1.986f, -4}},
        {"Start Menu", "StartScreenLoadMovement", "Rewarded Ad", {0, -3.68f, -4}},
        {"Game Over", "GameOverSceneStartingMovement", "High Score Text", {1.64f, 1.09f, -2}},
        {"Game Over", "GameOverSceneStartingMovement", "GameOver Top", {-0.495f, 3, -2}},
        {"LinkScene", "LinkSceneLoadMovement", "Back to Game Over", {1.25f, -2.77f, -1}},
        {"LinkScene", "LinkSceneLoadMovement", "Invite Friends", {0, 3.55f, -1}},
    };
    for (const Case& c : cases) {
        ScreenFixture s;
        s.Load(c.scene);
        s.Frame();
        // Every part starts off screen (the view is 5.625 x 10 units around the origin).
        const Vec3 start = s.Object(c.part).GetPosition();
        EXPECT_TRUE(start.x < -2.8f || start.x > 2.8f || start.y < -5 || start.y > 5) << c.scene << " " << c.part;
        s.Wait(2.5);
        EXPECT_FALSE(s.Object(c.holder).IsActive()) << c.scene;
        EXPECT_TRUE(game::IsAtEndPosition(s.Object(c.part).GetPosition(), c.end)) << c.scene << " " << c.part;
    }
}

} // namespace
