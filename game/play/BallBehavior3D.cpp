/*
 * Pushes balls about, scores taps on them and makes new ones. A tap counts the balls, draws a
 * push, plays a sound and tells the session, and only then asks the split rule, which needs the
 * count from before the split and the counter from after the tap. On either path the tapped ball
 * gets its push; a split also copies the template and counts again. The ball list and the split
 * switch are static, so all balls share them.
 */
#include "game/play/BallBehavior3D.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/audio/SoundOn.hpp"
#include "game/state/GameControl.hpp"

namespace game {

// Rebuilt at each count and not kept up in between, so its size is that of the last count and a
// handle in it may have gone empty.
std::vector<engine::ObjectRef> BallBehavior3D::NumberOfBallsOnScreen;
bool BallBehavior3D::spawnBalls = true;

// The more balls, the rarer the split: with 2 every tap splits, while with 12 the counter must be
// a multiple of 8, so 16 splits and 17 does not. At 28 or more no tap splits, so 27 is the last
// count that can grow this way.
bool BallBehavior3D::ShouldSplit(int n, int c) {
    if (n == 1 || n == 2) return true;
    if (n >= 3 && n <= 10) return c % 7 == 0;
    if (n >= 11 && n <= 15) return c % 8 == 0;
    if (n >= 16 && n <= 20) return c % 9 == 0;
    if (n >= 21 && n <= 27) return c % 11 == 0;   // 11, not 10
    return false;
}

GameSession* BallBehavior3D::Session() {
    // A ball split off earlier in this frame can be tapped before its first frame has found the session.
    if (!gameSession) gameSession.Set(world().FindObjectOfType<GameSession>());
    return gameSession.Get();
}

// With the default limits the sideways part goes either way, -33 to 33, while the upward part is
// 11 to 15, so the ball is sent up whichever side it takes.
void BallBehavior3D::DrawPush() {
    xPush = random().Range(xPushMin, xPushMax);
    yPush = random().Range(YPushMin, YPushMax);
}

// Sets the velocity and does not add to it, so quick taps do not build up speed.
void BallBehavior3D::SetVelocity(engine::Vec3 v) {
    if (engine::RigidBody* body = gameObject().GetBody()) body->SetVelocity(v);
}

void BallBehavior3D::OnStart() {
    gameSession.Set(world().FindObjectOfType<GameSession>());
    DrawPush();
    SetVelocity({xPush, yPush, 0});
    spriteRenderer.Set(&gameObject());
    const engine::Sprite picture = SpriteColorRandomizer();
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->sprite = picture;
}

void BallBehavior3D::OnTriggerEnter(engine::SceneObject&) { Destroy(gameObject()); }

engine::Sprite BallBehavior3D::SpriteColorRandomizer() {
    // The number is an index into the six pictures below, so the two must be changed together.
    ballColorSelect = random().Int(6);
    const engine::Sprite* pictures[] = {&ballOne, &ballTwo, &ballThree, &ballFour, &ballFive, &ballSix};
    return *pictures[ballColorSelect];
}

engine::ComponentRef<engine::AudioSource> BallBehavior3D::ChooseSoundClip() {
    soundFileSelect = random().Int(3);
    const engine::ComponentRef<engine::AudioSource>* sounds[] = {&TapSoundOne, &TapSoundTwo, &TapSoundThree};
    return *sounds[soundFileSelect];
}

void BallBehavior3D::CountNumberOfBallsOnScreen() {
    NumberOfBallsOnScreen.clear();
    for (engine::SceneObject* ball : FindAllWithTag("Ball")) NumberOfBallsOnScreen.emplace_back(ball);
}

void BallBehavior3D::BallTouchedActions() {
    CountNumberOfBallsOnScreen();
    const int n = static_cast<int>(NumberOfBallsOnScreen.size());
    DrawPush();
    // The clip is drawn between the tap's push and a new ball's push. With sound off that draw is
    // skipped, so the random values after it differ.
    PlayIfSoundOn([this] { return ChooseSoundClip(); });
    GameSession* session = Session();
    // Without a session the tap still pushes the ball and may sound, but it scores nothing and
    // cannot split.
    if (session) {
        session->AddToScore();
        // The score rises even while the cease-split pickup has tap counting switched off; only
        // the split rule's counter stands still.
        if (session->ShouldCountTaps) session->AddToTapCounter();
    }
    if (session && ShouldSplit(n, session->tapCounter)) {
        SpawnBall();
        // The list was filled before the split, so it is taken again to include the new ball.
        CountNumberOfBallsOnScreen();
    } else {
        // Nothing since the count made, removed or switched an object: the list still holds.
        SetVelocity({xPush, yPush, 0});
    }
}

void BallBehavior3D::SpawnBall() {
    // This must come first: InstantiateBall draws a new pair into the same two fields. It also
    // stands before the switch test, so a tapped ball moves even when splitting is off.
    SetVelocity({xPush, yPush, 0});
    if (!spawnBalls) return;
    InstantiateBall();
    log().Write("BALL SPAWNED");
}

void BallBehavior3D::InstantiateBall() {
    DrawPush();
    engine::SceneObject& self = gameObject();
    engine::SceneObject* made = engine().GetScenes().Instantiate(tappyBallsVar, self.GetPosition(), self.GetRotation());
    clone.Set(made);
    // The new ball has its own draw, so its path is no mirror image of the tapped ball's. Its push
    // is also turned by the tapped ball's rotation, while the tapped ball's own push is used as
    // drawn.
    if (engine::RigidBody* body = clone.Get())
        body->SetVelocity(self.TransformDirection({-xPush, yPush, 0}));
}

void BallBehavior3D::Describe(engine::Registry& r) {
    r.Add<BallBehavior3D>("BallBehavior3D")
        .Field("gameSession", &BallBehavior3D::gameSession)
        .Field("ballOne", &BallBehavior3D::ballOne)
        .Field("ballTwo", &BallBehavior3D::ballTwo)
        .Field("ballThree", &BallBehavior3D::ballThree)
        .Field("ballFour", &BallBehavior3D::ballFour)
        .Field("ballFive", &BallBehavior3D::ballFive)
        .Field("ballSix", &BallBehavior3D::ballSix)
        .ReadOnly("spriteRenderer", &BallBehavior3D::spriteRenderer)
        .ReadOnly("ballColorSelect", &BallBehavior3D::ballColorSelect)
        .ReadOnly("soundFileSelect", &BallBehavior3D::soundFileSelect)
        .Field("TapSoundOne", &BallBehavior3D::TapSoundOne)
        .Field("TapSoundTwo", &BallBehavior3D::TapSoundTwo)
        .Field("TapSoundThree", &BallBehavior3D::TapSoundThree)
        .ReadOnly("yPush", &BallBehavior3D::yPush)
        .ReadOnly("xPush", &BallBehavior3D::xPush)
        .Field("YPushMin", &BallBehavior3D::YPushMin)
        .Field("YPushMax", &BallBehavior3D::YPushMax)
        .Field("xPushMin", &BallBehavior3D::xPushMin)
        .Field("xPushMax", &BallBehavior3D::xPushMax)
        .Field("tappyBallsVar", &BallBehavior3D::tappyBallsVar)
        .Field("clone", &BallBehavior3D::clone)
        .Message("OnTouchDown", &BallBehavior3D::OnTouchDown);
    // These belong to no single ball, so they are registered apart from the fields, under their
    // full names.
    r.Static("BallBehavior3D.NumberOfBallsOnScreen", &BallBehavior3D::NumberOfBallsOnScreen);
    r.Static("BallBehavior3D.spawnBalls", &BallBehavior3D::spawnBalls);
}

} // namespace game
