// The fire slides, the fire check on arrival from the invite screen, and the power-up touch sound.

#include <gtest/gtest.h>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "game/state/GameControl.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using game::GameControl;

// Scene loads the objects but runs no frame, so a test must step once before it relies on a
// behaviour having started. Tests that loop over cases build an engine of their own for each case
// instead.
class Decorations : public ::testing::Test {
protected:
    Decorations() : f(testing_support::TestRegistry()) {}
    void Scene(const std::string& objects) {
        f.AddScene(R"({"name": "Deco", "objects": [)" + objects + "]}");
        f.Load("Deco");
    }
    testing_support::EngineFixture f;
};

TEST_F(Decorations, SlidesReachTheirEndAtTheirSpeedAndStay) {
    struct Case { const char* type; const char* start; engine::Vec3 end; double seconds; };
    // The slides cover 9 units in 1.2 s and 3 units in 6 s, which is 7.5 and 0.5 units a second.
    // The coordinates that do not slide, z -1 included, have to come through unchanged.
    for (const Case& c : {Case{"FireSlideIn", "[0, 1, 0]", {9, 1, 0}, 1.2},
                          Case{"FireSlideOut", "[0, -3, -1]", {0, -6, -1}, 6.0}}) {
        testing_support::EngineFixture g(testing_support::TestRegistry());
        g.AddScene(std::string(R"({"name": "S", "objects": [{"name": "Fire", "position": )") + c.start +
                   R"(, "behaviours": [{"type": ")" + c.type + R"("}]}]})");
        g.Load("S");
        engine::SceneObject* fire = g.Find("Fire");
        // Slides start with the first frame; stop a few frames short and it is not there yet.
        const int frames = static_cast<int>(c.seconds * 60 + 0.5);
        // For FireSlideIn, 1.2 s is 72 frames: after 69 it must still be short of the end, and
        // after 73 it must be there, with one frame to spare.
        g.Frames(frames - 3);
        EXPECT_NE(fire->GetPosition(), c.end) << c.type;
        g.Frames(4);
        // The comparison is exact, so a slide has to land on its end point and may not stop just
        // before or beyond it.
        EXPECT_EQ(fire->GetPosition(), c.end) << c.type;
        g.Frames(30);
        EXPECT_EQ(fire->GetPosition(), c.end) << c.type;
    }
}

TEST_F(Decorations, ArrivingFromTheInviteScreenTakesThePictureOffTheFire) {
    // Only the exact spelling counts: another scene, the same name in lower case and an empty name
    // all leave the picture alone.
    for (const char* from : {"LinkScene", "Game Over", "linkscene", ""}) {
        testing_support::EngineFixture g(testing_support::TestRegistry());
        // Set before the scene loads, because the check is made when the behaviour starts and not
        // later.
        GameControl::previousSceneName = from;
        g.AddScene(R"({"name": "S", "objects": [
            {"name": "Fire", "sprite": {"image": "fire", "size": [1, 2]}},
            {"name": "Slider", "behaviours": [{"type": "FireSlideOut"}]}]})");
        g.Load("S");
        g.Frame();
        // The behaviour sits on Slider, yet the picture that is cleared belongs to the separate
        // object Fire.
        EXPECT_EQ(g.Find("Fire")->GetSprite()->sprite, std::string(from) == "LinkScene" ? "" : "fire") << from;
    }
}

TEST_F(Decorations, TheTouchSoundPlaysOnlyWithSoundOn) {
    Scene(R"({"name": "Pickup", "audio": {"clip": "none"},
              "behaviours": [{"type": "PowerupAudio", "BallTouchAudioSource": "Pickup", "BallTouchAudioClip": "powerup_touch"}]})");
    f.Frame();
    engine::SceneObject* pickup = f.Find("Pickup");
    GameControl::soundOn = false;
    pickup->SendMessage("OnTouchDown");
    // The touch is logged whether sound is on or off; the setting decides only about the audio.
    EXPECT_EQ(f.log.Count("PowerupAudio Touched."), 1);
    EXPECT_EQ(pickup->GetAudio()->GetPlays(), 0);
    // With sound off the clip is not even assigned, so the source keeps the one from the scene.
    EXPECT_EQ(pickup->GetAudio()->clip, "none");
    GameControl::soundOn = true;
    pickup->SendMessage("OnTouchDown");
    EXPECT_EQ(f.log.Count("PowerupAudio Touched."), 2);
    EXPECT_EQ(pickup->GetAudio()->GetPlays(), 1);
    EXPECT_EQ(pickup->GetAudio()->clip, "powerup_touch");
}

TEST_F(Decorations, ShiftScoreDownChangesNothing) {
    Scene(R"({"name": "Score", "position": [1, 2, 3], "behaviours": [{"type": "ShiftScoreDown"}]})");
    f.Frames(5);
    EXPECT_EQ(f.Find("Score")->GetPosition(), (engine::Vec3{1, 2, 3}));
}

} // namespace
