// The four power-ups: their level rule, the star's share, the destroy-ball count and pictures, the
// multiplier's styles and the countdowns that end on the first frame that starts at or below zero; where
// tapped pickups wait.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/core/TextMesh.hpp"
#include "game/play/BallBehavior3D.hpp"
#include "game/play/CeaseCellSplit.hpp"
#include "game/play/DestroyBall.hpp"
#include "game/play/GameSession.hpp"
#include "game/play/Multiplyer.hpp"
#include "game/play/PowerupHandler.hpp"
#include "game/play/PowerupEffects.hpp"
#include "game/play/PowerupLevel.hpp"
#include "game/play/Star.hpp"
#include "game/state/GameControl.hpp"
#include "services/wallet/ShopCatalogue.hpp"
#include "tests/game/play/PlayFieldFixture.hpp"

namespace {

using game::GameControl;

// An item counts only when its owned count is exactly 1, so two of split_03 give level 0. Among
// the items that count, the highest number wins: split_05 beats split_02. Without a wallet the
// level is 0.
TEST(PowerupLevel, TheHighestItemOwnedExactlyOnceCounts) {
    engine::Log log;
    services::Wallet wallet(log);
    EXPECT_EQ(game::PowerupLevel(nullptr, "star"), 0);
    EXPECT_EQ(game::PowerupLevel(&wallet, "split"), 0);
    wallet.SetOwnedCount("split_03", 2);
    EXPECT_EQ(game::PowerupLevel(&wallet, "split"), 0);
    wallet.SetOwnedCount("split_02", 1);
    EXPECT_EQ(game::PowerupLevel(&wallet, "split"), 2);
    wallet.SetOwnedCount("split_05", 1);
    EXPECT_EQ(game::PowerupLevel(&wallet, "split"), 5);
    EXPECT_EQ(game::PowerupLevel(&wallet, "trash"), 0);   // each family its own
}

TEST(StarShare, TheRoundedUpShareOfTheBalls) {
    const float divisors[] = {3.5f, 3.25f, 3.0f, 2.75f, 2.25f, 2.0f};
    struct Row { int n; int removed[6]; };
    const Row rows[] = {{2, {1, 1, 1, 1, 1, 1}}, {3, {1, 1, 1, 2, 2, 2}},  {4, {2, 2, 2, 2, 2, 2}},
                        {7, {2, 3, 3, 3, 4, 4}}, {10, {3, 4, 4, 4, 5, 5}}, {20, {6, 7, 7, 8, 9, 10}}};
    for (const Row& r : rows)
        for (int level = 0; level < 6; ++level)
            EXPECT_EQ(game::Star::BallsRemoved(r.n, divisors[level]), r.removed[level]) << r.n << " at level " << level;
}

// The texts have to agree with the rules tested elsewhere here. A star's percentage is one over
// its divisor: 1 / 3.25 is 31% and 1 / 2.25 is 44%. The ball count is the level plus one, and the
// multiplier the level plus two.
TEST(PowerupEffects, EachStoreLevelSaysWhatItsPowerupDoes) {
    const struct {
        const char* item;
        const char* effect;
    } cases[] = {{"split_01", "pause 2.5 s"}, {"split_03", "pause 3.5 s"}, {"split_05", "pause 5 s"},
                 {"trash_01", "up to 2 balls"}, {"trash_05", "up to 6 balls"},
                 {"multiply_01", "x3 for 5 s"}, {"multiply_04", "x6 for 5 s"},
                 {"star_01", "bursts 31%"}, {"star_04", "bursts 44%"}, {"star_05", "bursts 50%"}};
    const game::PowerupEffects effects;
    for (const auto& c : cases) EXPECT_EQ(effects.EffectOf(*services::ShopCatalogue::Find(c.item)), c.effect) << c.item;
}

// These balls have a tag but no body or behaviour, so they neither move nor split and the count
// changes only when something removes them. The list begins with a comma because PlayField::Load
// appends it to existing objects.
std::string Balls(int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += R"(,{"name": "B", "tag": "Ball", "position": [)" + std::to_string(i * 3) + R"(, 0, 0]})";
    return out;
}

// Begins with a comma because it is appended after the Ball template. The short lifetime lets a
// test wait for the bursts to fade.
const char* kBurst = R"(, "Burst": {"name": "Burst", "particles": {"count": 4, "lifetime": 0.3}})";

const char* kDestroyBall = R"(,{"name": "Destroy Ball", "position": [-5, 35, 0], "sprite": {"image": "start"},
    "body": {"type": "dynamic"}, "collider": {"shape": "circle"},
    "behaviours": [{"type": "DestroyBall", "ballDestroyedVFX": "Burst", "destroyBall1": "d1", "destroyBall2": "d2",
                    "destroyBall3": "d3", "destroyBall4": "d4", "destroyBall5": "d5", "destroyBall6": "d6"}]})";

// The play field is built with the fixture but loaded by each test, which leaves room to set owned
// items in the wallet first. Tests with a table of cases make a fresh field for every row, so no
// ball or owned item carries over.
class Powerups : public ::testing::Test {
protected:
    template <class T> T* Get() { return p.f.World().FindObjectOfType<T>(); }
    std::string Sprite(const char* name) { return p.f.Find(name)->GetSprite()->sprite; }
    // Bursts already asked to go are left out, since a removed object stays in the world until the
    // end of the frame.
    int Bursts() {
        int n = 0;
        for (const engine::SceneObject* o : p.f.World().GetObjects()) n += o->GetName() == "Burst" && !o->IsRemovalRequested();
        return n;
    }
    play_tests::PlayField p;
};

// The count is the smaller of level + 1 and n - 1, so at least one ball is always left. Level 3
// gives 4 with eight balls but only 2 with three; level 5 reaches its full 6 from seven balls up.
TEST_F(Powerups, DestroyBallCountFollowsLevelAndBalls) {
    struct Case { int level, n, k; };
    for (const Case c : {Case{0, 2, 1}, Case{0, 9, 1}, Case{1, 2, 1}, Case{1, 3, 2}, Case{3, 3, 2},
                         Case{3, 8, 4}, Case{4, 6, 5}, Case{5, 6, 5}, Case{5, 7, 6}, Case{5, 12, 6}}) {
        play_tests::PlayField q;
        if (c.level > 0) q.wallet.SetOwnedCount("trash_0" + std::to_string(c.level), 1);
        q.Load(kDestroyBall + Balls(c.n), kBurst);
        game::DestroyBall* d = q.f.World().FindObjectOfType<game::DestroyBall>();
        d->ChooseWhichDestroyBallToSpawn();
        EXPECT_EQ(d->NumberOfBallsToDestroy, c.k) << "level " << c.level << " n " << c.n;
        EXPECT_EQ(q.f.Find("Destroy Ball")->GetSprite()->sprite, "d" + std::to_string(c.k));
    }
}

// With a single ball there is nothing to spare, so the choice is skipped: the count of 3 set by
// hand and the starting picture both have to survive.
TEST_F(Powerups, DestroyBallWithOneBallKeepsItsCountAndLogs) {
    p.wallet.SetOwnedCount("trash_01", 1);
    p.Load(std::string(kDestroyBall) + Balls(1), kBurst);
    Get<game::DestroyBall>()->NumberOfBallsToDestroy = 3;
    Get<game::DestroyBall>()->ChooseWhichDestroyBallToSpawn();
    EXPECT_EQ(Get<game::DestroyBall>()->NumberOfBallsToDestroy, 3);
    EXPECT_EQ(Sprite("Destroy Ball"), "start");
    EXPECT_TRUE(p.f.log.Contains("Debug Message 6"));
    EXPECT_FALSE(p.f.log.Contains("Debug Message 7") || p.f.log.Contains("Debug Message 8"));
}

TEST_F(Powerups, DestroyBallTapsCountDownAndLeaveBurstsThatFade) {
    p.wallet.SetOwnedCount("trash_05", 1);
    p.Load(std::string(kDestroyBall) + Balls(10), kBurst);
    engine::SceneObject* pickup = p.f.Find("Destroy Ball");
    Get<game::DestroyBall>()->ChooseWhichDestroyBallToSpawn();
    // Moved away from its parking spot, so that its return there after the last tap can be seen.
    pickup->SetPosition({5, 20, 0});
    // The picture shows how many taps are left. Level 5 with ten balls starts at 6, so the first
    // tap shows d5; the sixth leaves 0, which has no picture, and d1 stays.
    const char* pictures[] = {"d5", "d4", "d3", "d2", "d1", "d1"};
    for (int tap = 0; tap < 6; ++tap) {
        pickup->SendMessage("OnTouchDown");
        EXPECT_EQ(Sprite("Destroy Ball"), pictures[tap]) << "tap " << tap + 1;
        // The use is counted once, on the tap that uses the pickup up, not once per ball.
        EXPECT_EQ(GameControl::statsDestroyBallCounter, tap == 5 ? 1 : 0);
        p.f.Frame();
        EXPECT_EQ(p.Balls(), 9 - tap);
    }
    EXPECT_EQ(pickup->GetPosition(), (engine::Vec3{-5, 35, 0}));
    EXPECT_TRUE(game::PowerupHandler::PowerupWillSpawn);
    // One frame passes per tap, so the oldest burst is about 0.1 s old and, with a lifetime of 0.3
    // s, all six are still there.
    EXPECT_EQ(Bursts(), 6);
    p.f.Frames(40);   // each burst removes itself once faded
    EXPECT_EQ(Bursts(), 0);
}

TEST_F(Powerups, DestroyBallNeverRemovesTheLastBall) {
    // The count is fixed when the pickup drops; balls can go by other means (a star burst) before the taps.
    struct Case { const char* what; int armed, balls, taps, ballsLeft, countLeft; bool usedUp; };
    // A tap that finds only one ball keeps it and ends the pickup, whatever count is left. Armed
    // with 4 and three balls, the first two taps remove a ball each, the third sets the count to 0
    // and parks the pickup, and the fourth changes nothing, so the use is still counted once.
    const Case cases[] = {
        {"enough balls for every tap", 3, 5, 3, 2, 0, true},
        {"a star left two balls for three taps", 3, 2, 2, 1, 0, true},
        {"a star left one ball: the tap only uses it up", 3, 1, 1, 1, 0, true},
        {"no ball at all", 2, 0, 1, 0, 0, true},
        {"taps after the last ball was kept change nothing", 4, 3, 4, 1, 0, true},
        {"two taps of three", 3, 4, 2, 2, 1, false},
    };
    for (const Case& c : cases) {
        play_tests::PlayField q;
        q.Load(kDestroyBall + Balls(c.balls), kBurst);
        engine::SceneObject* pickup = q.f.Find("Destroy Ball");
        pickup->SetPosition({5, 20, 0});
        // The count is set directly instead of being chosen, as the choice would never arm more
        // taps than there are balls to spare.
        q.f.World().FindObjectOfType<game::DestroyBall>()->NumberOfBallsToDestroy = c.armed;
        // These fields are static and outlive the play field, so they are reset for each row;
        // otherwise the row before could make this one pass.
        game::PowerupHandler::PowerupWillSpawn = false;
        GameControl::statsDestroyBallCounter = 0;
        for (int tap = 0; tap < c.taps; ++tap) {
            pickup->SendMessage("OnTouchDown");
            q.f.Frame();
        }
        EXPECT_EQ(q.Balls(), c.ballsLeft) << c.what;
        EXPECT_EQ(q.f.World().FindObjectOfType<game::DestroyBall>()->NumberOfBallsToDestroy, c.countLeft) << c.what;
        EXPECT_EQ(game::PowerupHandler::PowerupWillSpawn, c.usedUp) << c.what;
        EXPECT_EQ(GameControl::statsDestroyBallCounter, c.usedUp ? 1 : 0) << c.what;
        EXPECT_EQ(pickup->GetPosition().x == -5, c.usedUp) << c.what;   // parked
    }
}

TEST_F(Powerups, StarNeedsTwoBallsInTheBallsListAndParksEitherWay) {
    p.Load(R"(,{"name": "Star", "position": [5, 20, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle"},
                 "behaviours": [{"type": "Star", "ballDestroyedVFX": "Burst"}]})" + Balls(7), kBurst);
    engine::SceneObject* star = p.f.Find("Star");
    // The star decides whether to burst by the length of this list, not by the balls in the world.
    // With the list empty, seven balls stay untouched, yet the star is still parked and its use
    // counted.
    game::BallBehavior3D::NumberOfBallsOnScreen.clear();   // not refreshed since the balls came
    star->SendMessage("OnTouchDown");
    EXPECT_EQ(star->GetPosition(), (engine::Vec3{-8, 35, 0}));
    p.f.Frame();
    EXPECT_EQ(p.Balls(), 7);
    EXPECT_EQ(GameControl::statsStarCounter, 1);
    EXPECT_FALSE(p.f.log.Contains("PowerupWillSpawn to true."));
    // Only the number of entries matters for the condition, so the star itself serves as both. The
    // share is taken from the seven tagged balls: two entries divided by 3.5 would round up to 1,
    // but 2 balls go.
    for (int i = 0; i < 2; ++i) game::BallBehavior3D::NumberOfBallsOnScreen.emplace_back(star);
    star->SendMessage("OnTouchDown");
    p.f.Frame();
    EXPECT_EQ(p.Balls(), 5);   // 7 / 3.5 is exactly 2
    EXPECT_EQ(Bursts(), 2);
}

TEST_F(Powerups, StarNeverBurstsTheLastBall) {
    // The balls' list still holds three from before a destroy-ball pickup took two of them.
    p.Load(R"(,{"name": "Star", "position": [5, 20, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle"},
                 "behaviours": [{"type": "Star", "ballDestroyedVFX": "Burst"}]})" + Balls(1), kBurst);
    engine::SceneObject* star = p.f.Find("Star");
    for (int i = 0; i < 3; ++i) game::BallBehavior3D::NumberOfBallsOnScreen.emplace_back(star);
    star->SendMessage("OnTouchDown");
    p.f.Frame();
    EXPECT_EQ(p.Balls(), 1);
    EXPECT_EQ(Bursts(), 0);
    EXPECT_EQ(star->GetPosition(), (engine::Vec3{-8, 35, 0}));
    EXPECT_EQ(GameControl::statsStarCounter, 1);
    EXPECT_FALSE(p.f.log.Contains("PowerupWillSpawn to true."));
}

TEST_F(Powerups, MultiplierRestylesTheScoreAndEndsOnceAtZero) {
    p.wallet.SetOwnedCount("multiply_03", 1);
    p.Load(R"(,{"name": "Multiplyer", "position": [5, 20, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle"},
                 "behaviours": [{"type": "Multiplyer", "startingFont": "Plain", "multiplyActiveFont": "Bold", "mainTimer": 0.5}]})");
    engine::TextMesh* text = p.f.Find("Score Text")->GetText();
    // The countdown runs from the scene start even without a tap. Half a second is 30 frames, so
    // 40 are enough to see it end.
    p.f.Frames(40);   // the first countdown, without a tap
    EXPECT_EQ(p.f.log.Count("Multiplier complete."), 1);
    p.f.Find("Multiplyer")->SendMessage("OnTouchDown");
    // Owning multiply_03 gives 3 + 2 points for each tap.
    EXPECT_EQ(Get<game::GameSession>()->pointsPerBallTapped, 5);
    EXPECT_EQ(text->fontSize, 30);
    EXPECT_EQ(text->color, (engine::Color{0, 82, 171, 255}));
    EXPECT_TRUE(text->bold);
    EXPECT_EQ(text->font, "Bold");
    const int frames = static_cast<int>(std::ceil(5.0 * 60));
    // A tap starts a countdown of 5 s, 300 frames, and not the 0.5 s of mainTimer. The points are
    // checked after 298 frames and again after 302, which leaves a little room for rounding in the
    // summed frame times.
    p.f.Frames(frames - 2);
    EXPECT_EQ(Get<game::GameSession>()->pointsPerBallTapped, 5);
    p.f.Frames(4);
    EXPECT_EQ(Get<game::GameSession>()->pointsPerBallTapped, 1);
    EXPECT_EQ(Get<game::Multiplyer>()->timer, 0.0f);
    EXPECT_EQ(text->fontSize, 25);
    EXPECT_EQ(text->color, (engine::Color{255, 255, 255, 255}));
    EXPECT_FALSE(text->bold);
    EXPECT_EQ(text->font, "Plain");
    p.f.Frames(30);
    // One entry for each of the two countdowns: a timer resting at zero must not report its end
    // again every frame.
    EXPECT_EQ(p.f.log.Count("Multiplier complete."), 2);
}

TEST_F(Powerups, CeaseSplitEndsOnTheFrameAfterItsTimeRunsOut) {
    p.Load(R"(,{"name": "Cease Split", "position": [5, 20, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle"},
                 "behaviours": [{"type": "CeaseCellSplit"}]})");
    // At 60 frames a second this is about 3.3 s, longer than the first countdown, so the tap below
    // starts from a finished one.
    p.f.Frames(200);   // the countdown of the scene start ends once
    EXPECT_EQ(p.f.log.Count("spawn balls set to true"), 1);
    p.f.Find("Cease Split")->SendMessage("OnTouchDown");
    EXPECT_FALSE(game::BallBehavior3D::spawnBalls);
    EXPECT_FALSE(Get<game::GameSession>()->ShouldCountTaps);
    // 2.0 s at 0.25 s a frame: eight frames take it to 0, the ninth finds it there and ends the pause.
    p.f.Frames(8, 0.25);
    EXPECT_FALSE(game::BallBehavior3D::spawnBalls);
    // A quarter of a second is exact in floating point, so eight steps take 2.0 to exactly 0 and
    // the equality is reliable. The pause still holds because the timer is tested before the
    // frame's time is taken off.
    EXPECT_EQ(Get<game::CeaseCellSplit>()->timer, 0.0f);
    p.f.Frame(0.25);
    EXPECT_TRUE(game::BallBehavior3D::spawnBalls);
    EXPECT_TRUE(Get<game::GameSession>()->ShouldCountTaps);
    EXPECT_EQ(p.f.log.Count("spawn balls set to true"), 2);
}

TEST_F(Powerups, TappedPickupsWaitAtRestWhereTheyAreParked) {
    // Two power-ups and a coin tapped while they fall, onto one parking spot: each waits there without
    // its fall carrying on or the one already waiting pushing it away, and a drop starts it moving again.
    p.Load(R"(,{"name": "Cease Split", "position": [5, 20, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle"},
                 "behaviours": [{"type": "CeaseCellSplit"}]},
               {"name": "Multiplyer", "position": [9, 20, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle"},
                 "behaviours": [{"type": "Multiplyer", "startingFont": "Plain", "multiplyActiveFont": "Bold"}]},
               {"name": "Coin", "position": [13, 20, -15], "body": {"type": "dynamic"}, "collider": {"shape": "circle"},
                 "behaviours": [{"type": "Coins"}]})");
    const std::tuple<const char*, engine::Vec3> pickups[] = {
        {"Cease Split", {-5, 35, 0}}, {"Multiplyer", {-5, 35, 0}}, {"Coin", {-5, 35, -15}}};
    for (const auto& [name, parking] : pickups) {
        engine::SceneObject* pickup = p.f.Find(name);
        // The pickup must be moving when it is tapped; otherwise a velocity left over after
        // parking would go unnoticed.
        pickup->GetBody()->SetVelocity({1, -4, 0});
        p.f.Frame();
        pickup->SendMessage("OnTouchDown");
        p.f.Frame();
    }
    // Cease Split and Multiplyer now share one spot with overlapping circles. Half a second gives
    // the physics time to push them apart if they were still taking part as moving bodies.
    p.f.Frames(30);
    for (const auto& [name, parking] : pickups) {
        EXPECT_EQ(p.f.Find(name)->GetPosition(), parking) << name;
        EXPECT_EQ(p.f.Find(name)->GetBody()->GetVelocity(), (engine::Vec3{})) << name;
    }
    engine::SceneObject* dropped = p.f.Find("Multiplyer");
    dropped->SetPosition({9, 34.5f, 0});
    // Setting the position has to wake the parked body by itself, before any force is applied.
    EXPECT_TRUE(dropped->GetBody()->IsAwake());
    // The field has no gravity, so this force alone has to bring the pickup down.
    dropped->GetBody()->AddForce({0, -350, 0});
    p.f.Frame();
    EXPECT_LT(dropped->GetPosition().y, 34.5f);
}

TEST_F(Powerups, APickupTappedAgainstAnotherStillRestsWhereItIsParked) {
    // Tapped while it touches another falling body, onto the spot where one already waits: the contact it
    // leaves behind does not wake it there, so neither it nor the one waiting is pushed about.
    p.Load(R"(,{"name": "Waiting", "position": [-5, 35, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle"}},
               {"name": "Cease Split", "position": [5, 20, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle"},
                 "behaviours": [{"type": "CeaseCellSplit"}]},
               {"name": "Neighbour", "position": [5.95, 20, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle"}})");
    engine::SceneObject* waiting = p.f.Find("Waiting");
    engine::SceneObject* tapped = p.f.Find("Cease Split");
    waiting->GetBody()->SetAwake(false);
    // Pressed together, as two pickups that fall side by side are by their drops.
    tapped->GetBody()->SetVelocity({1, -2, 0});
    p.f.Find("Neighbour")->GetBody()->SetVelocity({-1, -2, 0});
    p.f.Frame();
    tapped->SendMessage("OnTouchDown");
    p.f.Frames(30);
    for (engine::SceneObject* parked : {tapped, waiting}) {
        EXPECT_EQ(parked->GetPosition(), (engine::Vec3{-5, 35, 0})) << parked->GetName();
        EXPECT_FALSE(parked->GetBody()->IsAwake()) << parked->GetName();
    }
}

TEST_F(Powerups, PickupsStartingOnTheirShelfAreHeldThereAfterTheirPush) {
    // The start push bounces a pickup on its shelf; once it lies there again it is held at rest, long
    // before the simulation would let it sleep. On a shelf it does not bounce off (the game's own), it
    // is held there within the first fixed steps. One that starts in the air falls on.
    p.f.AddScene(R"({"name": "Shelf Field", "physics": {"gravity": [0, -9]},
        "templates": {"Ball": )" + play_tests::BallJson(0, 0) + R"(},
        "objects": [
          {"name": "GameControl", "behaviours": [{"type": "GameControl"}]},
          {"name": "Score Text", "text": {"text": "0"}},
          {"name": "Session", "behaviours": [{"type": "GameSession", "scoreText": "Score Text"}]},
          {"name": "Shelf", "position": [-10, 33.5, 0], "body": {"type": "static"},
           "collider": {"shape": "box", "size": [20, 0.6], "bounciness": 0.1}},
          {"name": "Star", "position": [-8, 35, 0], "body": {"type": "dynamic", "gravityScale": 0.6, "linearDamping": 1.4},
           "collider": {"shape": "circle", "radius": 1.1, "bounciness": 0.2}, "behaviours": [{"type": "Star"}]},
          {"name": "Still Shelf", "position": [14, 33.5, 0], "body": {"type": "static"},
           "collider": {"shape": "box", "size": [6, 0.6], "bounciness": 0.1, "minBounceSpeed": 10}},
          {"name": "Multiplyer", "position": [14, 35, 0], "body": {"type": "dynamic", "gravityScale": 0.6, "linearDamping": 1.4},
           "collider": {"shape": "circle", "radius": 1.1, "bounciness": 0.2, "minBounceSpeed": 10},
           "behaviours": [{"type": "Multiplyer"}]},
          {"name": "Cease Split", "position": [8, 20, 0], "body": {"type": "dynamic", "gravityScale": 0.6, "linearDamping": 1.4},
           "collider": {"shape": "circle"}, "behaviours": [{"type": "CeaseCellSplit"}]}]})");
    p.f.Load("Shelf Field");
    p.f.Frames(4);  // a fifteenth of a second: three fixed steps
    engine::SceneObject* pressed = p.f.Find("Multiplyer");
    EXPECT_FALSE(pressed->GetBody()->IsAwake());
    EXPECT_TRUE(pressed->GetBody()->IsTouchingStatic());
    p.f.Frames(36);  // two thirds of a second in all: the star bounced for about half of it
    EXPECT_FALSE(pressed->GetBody()->IsAwake());
    engine::SceneObject* onShelf = p.f.Find("Star");
    EXPECT_FALSE(onShelf->GetBody()->IsAwake());
    EXPECT_NEAR(onShelf->GetPosition().y, 33.8f + 1.1f, 0.02f);
    EXPECT_TRUE(onShelf->GetBody()->IsTouchingStatic());
    engine::SceneObject* inTheAir = p.f.Find("Cease Split");
    EXPECT_TRUE(inTheAir->GetBody()->IsAwake());
    EXPECT_LT(inTheAir->GetPosition().y, 18.0f);
}

TEST_F(Powerups, PickupsShowTheirLevelPicture) {
    // The items are set before the load, because the behaviours read their level when they start.
    p.wallet.SetOwnedCount("split_01", 1);
    p.wallet.SetOwnedCount("multiply_05", 1);
    p.wallet.SetOwnedCount("star_03", 1);
    std::string objects;
    for (auto [name, type, prefix] : {std::tuple{"Cease Split", "CeaseCellSplit", "stopDivision"},
                                      std::tuple{"Multiplyer", "Multiplyer", "multiplyerSprite"},
                                      std::tuple{"Star", "Star", "star"}}) {
        objects += std::string(R"(,{"name": ")") + name + R"(", "sprite": {"image": "start"}, "behaviours": [{"type": ")" + type + "\"";
        // Builds the six picture keys of each type, such as stopDivision1 to stopDivision6, with
        // the values pic1 to pic6.
        for (int i = 1; i <= 6; ++i) objects += std::string(", \"") + prefix + std::to_string(i) + "\": \"pic" + std::to_string(i) + "\"";
        objects += "}]}";
    }
    p.Load(objects);
    // Picture 1 belongs to level 0, so level N shows picture N + 1: level 1 gives pic2, level 5
    // gives pic6 and level 3 gives pic4.
    EXPECT_EQ(Sprite("Cease Split"), "pic2");
    EXPECT_EQ(Sprite("Multiplyer"), "pic6");
    EXPECT_EQ(Sprite("Star"), "pic4");
    // Level 3 picks the fourth divisor of the row used in the star share test, counting from level
    // 0.
    EXPECT_EQ(Get<game::Star>()->starLevelDivisor, 2.75f);
    EXPECT_EQ(Get<game::Multiplyer>()->multiplierValue, 7);
}

} // namespace
