// The power-up scheduler's drop timers, its reset trigger, the lose trigger and the scene loader.

#include <gtest/gtest.h>

#include "engine/scene/SceneManager.hpp"
#include "game/play/BallBehavior3D.hpp"
#include "game/play/GameSession.hpp"
#include "game/play/PowerupHandler.hpp"
#include "game/play/SceneLoader.hpp"
#include "game/state/GameControl.hpp"
#include "tests/game/play/PlayFieldFixture.hpp"

namespace {

using game::PowerupHandler;

// The text starts with a comma because Load splices it in after objects the field already lists.
// The positions are parking places: later tests compare against them to tell whether a pickup has
// dropped.
const char* kPickups = R"(,
    {"name": "Handler", "behaviours": [{"type": "PowerupHandler"}]},
    {"name": "Coin", "position": [-5, 35, -15], "behaviours": [{"type": "Coins"}]},
    {"name": "Coin 2", "position": [-5, 35, -15], "behaviours": [{"type": "Coins2"}]},
    {"name": "Multiplyer", "position": [-5, 35, 0], "behaviours": [{"type": "Multiplyer"}]},
    {"name": "Cease Split", "position": [-5, 35, 0], "behaviours": [{"type": "CeaseCellSplit"}]},
    {"name": "Star", "position": [-8, 35, 0], "behaviours": [{"type": "Star"}]},
    {"name": "Destroy Ball", "position": [-5, 35, 0], "behaviours": [{"type": "DestroyBall"}]})";

class Scheduler : public ::testing::Test {
protected:
    // Looks the scheduler up in the current world, so a test must load a scene with a handler
    // first.
    PowerupHandler* Handler() { return p.f.World().FindObjectOfType<PowerupHandler>(); }
    play_tests::PlayField p;
};

TEST_F(Scheduler, IntervalsAreDrawnWithinTheirBounds) {
    for (int seed = 1; seed <= 20; ++seed) {
        play_tests::PlayField q;
        // Seeding has to come before Load: the intervals are read straight after it with no frame
        // run, so they are drawn during the load. A new field for each seed gives twenty separate
        // draws.
        q.f.engine->GetRandom().Seed(static_cast<std::uint64_t>(seed));
        q.Load(kPickups);
        const PowerupHandler* h = q.f.World().FindObjectOfType<PowerupHandler>();
        EXPECT_GE(h->powerupSpawnTimer, 4.5f);
        EXPECT_LE(h->powerupSpawnTimer, 6.5f);
        EXPECT_GE(h->multiplierSpawnTimer, 7.0f);
        EXPECT_LE(h->multiplierSpawnTimer, 10.0f);
        for (float t : {h->coinSpawnTimer, h->coin2SpawnTimer}) {
            EXPECT_GE(t, 5.0f);
            EXPECT_LE(t, 12.0f);
        }
    }
}

TEST_F(Scheduler, ACoinDropsOnTheFrameAfterItsTimerRunsOutAndTheExcessIsNotCarried) {
    p.Load(kPickups);
    PowerupHandler* h = Handler();
    h->coinTimer = 0.1f;
    p.f.Frame(0.25);   // a long frame takes it below 0 by the excess
    // The timer was still above 0 when the frame began, so the frame only counts down: 0.1 - 0.25
    // = -0.15, and the coin stays parked.
    EXPECT_FLOAT_EQ(h->coinTimer, -0.15f);
    EXPECT_EQ(p.f.Find("Coin")->GetPosition(), (engine::Vec3{-5, 35, -15}));
    p.f.Frame(0.25);   // this frame starts at or below 0: it acts
    const engine::Vec3 at = p.f.Find("Coin")->GetPosition();
    EXPECT_GE(at.x, 3.5f);
    EXPECT_LE(at.x, 15.5f);
    EXPECT_FLOAT_EQ(at.y, 34.5f);
    EXPECT_FLOAT_EQ(at.z, -15.0f);
    // Exact equality is the point here: carrying the excess over would leave the timer 0.15 short
    // of the interval.
    EXPECT_EQ(h->coinTimer, h->coinSpawnTimer);   // a fresh interval, nothing carried over
}

TEST_F(Scheduler, AClearedSwitchHoldsThePowerupTimerAtZero) {
    p.Load(kPickups);
    PowerupHandler* h = Handler();
    PowerupHandler::PowerupWillSpawn = false;
    // At 0 the timer is due, so only the cleared switch keeps the next ten frames from choosing a
    // power-up or counting further down.
    h->powerupTimer = 0;
    p.f.Frames(10);
    EXPECT_EQ(h->powerupTimer, 0.0f);
    EXPECT_FALSE(p.f.log.Contains("Destroy ball chosen."));
    PowerupHandler::PowerupWillSpawn = true;
    p.f.Frame();
    EXPECT_GE(h->powerupTimer, 4.5f);   // chose, and drew a new interval
}

TEST_F(Scheduler, OnlyTheCeaseSplitDropsWithOneBall) {
    // Over many choices with one ball, star and destroy ball never leave their parking places.
    p.Load(std::string(kPickups) + "," + play_tests::BallJson(5, 5));
    PowerupHandler* h = Handler();
    for (int choice = 0; choice < 30; ++choice) {
        // A choice that drops something may clear the switch, which would hold the timer and block
        // later passes. Setting it again, with the timer at 0, makes each frame choose once.
        PowerupHandler::PowerupWillSpawn = true;
        h->powerupTimer = 0;
        p.f.Frame();
        // Any choice but 2 drops nothing with one ball, so it must leave the switch set.
        if (h->chosenPowerup != 2) {
            EXPECT_TRUE(PowerupHandler::PowerupWillSpawn);
        }
    }
    EXPECT_EQ(p.f.Find("Star")->GetPosition(), (engine::Vec3{-8, 35, 0}));
    EXPECT_EQ(p.f.Find("Destroy Ball")->GetPosition(), (engine::Vec3{-5, 35, 0}));
    // How often destroy ball comes up is random, so the two messages are compared with each other
    // and not with a fixed number.
    EXPECT_EQ(p.f.log.Count("Destroy ball chosen."), p.f.log.Count("Debug Message 5"));
    EXPECT_FALSE(p.f.log.Contains("Destroy ball spawned to screen."));
}

TEST_F(Scheduler, AnyBodyInTheResetTriggerRearmsIt) {
    p.Load(R"(,{"name": "Reset", "position": [0, -5, 0], "body": {"type": "static"},
                 "collider": {"shape": "box", "size": [20, 1], "trigger": true}, "behaviours": [{"type": "PowerupResetCollider"}]},
               {"name": "Rock", "position": [0, 0, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle"}})");
    PowerupHandler::PowerupWillSpawn = false;
    // The trigger is 1 high and centred at -5, so its top edge is at -4.5. At 10 units a second
    // the rock's centre covers that in about 0.45 s.
    p.f.Find("Rock")->GetBody()->SetVelocity({0, -10, 0});
    p.f.Frames(60);
    EXPECT_TRUE(PowerupHandler::PowerupWillSpawn);
    // One line for the whole pass shows that the trigger acts on entry, not on each frame of
    // overlap.
    EXPECT_EQ(p.f.log.Count("PowerupReset Collider called"), 1);
}

TEST_F(Scheduler, TheLoseTriggerRearmsAndLoadsGameOver) {
    p.f.AddScene(R"({"name": "Game Over", "objects": []})");
    p.Load(R"(,{"name": "Lose", "position": [0, -5, 0], "body": {"type": "static"},
                 "collider": {"shape": "box", "size": [20, 1], "trigger": true}, "behaviours": [{"type": "LoseCollider"}]},
               {"name": "Rock", "position": [-1, 0, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle", "radius": 0.4}},
               {"name": "Rock", "position": [1, 0, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle", "radius": 0.4}})");
    // Both switches start cleared, so finding them set afterwards shows that they were changed on
    // the way to the game-over scene.
    PowerupHandler::PowerupWillSpawn = false;
    game::BallBehavior3D::spawnBalls = false;
    // The rocks share a name, so a loop is needed to reach both. Their centres are 2 apart and
    // their radii 0.4, which leaves a gap of 1.2, and they fall side by side without touching.
    for (engine::SceneObject* o : p.f.World().GetObjects())
        if (o->GetName() == "Rock") o->GetBody()->SetVelocity({0, -10, 0});   // two at once: both end the game
    // Stops on the frame the scene changes; the limit of 60 keeps a trigger that never fires from
    // looping forever.
    for (int i = 0; i < 60 && p.f.engine->GetScenes().GetActiveSceneName() == "Field"; ++i) p.f.Frame();
    EXPECT_EQ(p.f.engine->GetScenes().GetActiveSceneName(), "Game Over");
    EXPECT_TRUE(PowerupHandler::PowerupWillSpawn);
    EXPECT_TRUE(game::BallBehavior3D::spawnBalls);
    EXPECT_EQ(game::GameControl::previousSceneName, "Field");
    // The second rock is still counted after the first has asked for the load, because the scene
    // is not replaced in the middle of the step.
    EXPECT_EQ(p.f.log.Count("Lose Collider triggered"), 2);
}

TEST_F(Scheduler, TheStartSceneLoaderRemovesTheSessionOnlyWhereThereIsOne) {
    // "Field" is the only scene, so it is index 0 and the start scene.
    p.Load(R"(,{"name": "Loader", "behaviours": [{"type": "SceneLoader"}]})");
    engine::SceneObject* session = p.f.Find("Session");
    p.f.Find("Loader")->SendMessage("LoadStartScene");
    // Removal and load are only requested at this point, so the old session can still be read.
    // These checks must come before the next frame, which carries both out.
    EXPECT_TRUE(session->IsRemovalRequested());
    EXPECT_TRUE(p.f.engine->GetScenes().HasPendingLoad());
    p.f.Frame();
    // The session is looked up again because the earlier pointer belongs to the replaced scene and
    // must not be used after the frame.
    EXPECT_NE(p.f.World().FindObjectOfType<game::GameSession>(), nullptr);   // the reloaded scene's own
}

} // namespace
