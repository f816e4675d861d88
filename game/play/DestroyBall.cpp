/*
 * Removes balls one tap at a time, up to a count fixed when the pickup is armed.
 * ChooseWhichDestroyBallToSpawn must run first: it sets that count from the level and the balls
 * present, and shows the matching picture. Each tap then goes through DestroyABall, which looks
 * for balls afresh, removes one and lowers the count. At zero the pickup parks itself and lets
 * power-ups spawn again.
 */
#include "game/play/DestroyBall.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/audio/SoundOn.hpp"
#include "game/play/Pickup.hpp"
#include "game/play/PowerupHandler.hpp"
#include "game/play/PowerupLevel.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/Saturating.hpp"
#include "services/wallet/Wallet.hpp"

namespace game {

// Shared by all instances and refreshed only by CountBalls, so it can be out of date between
// counts; DestroyABall searches by tag instead.
std::vector<engine::ObjectRef> DestroyBall::NumberOfBallsOnScreen;

void DestroyBall::CountBalls() {
    NumberOfBallsOnScreen.clear();
    for (engine::SceneObject* ball : FindAllWithTag("Ball")) NumberOfBallsOnScreen.emplace_back(ball);
}

void DestroyBall::ShowPicture(int index) {
    engine::SpriteRenderer* r = destroyBallSprite.Get();
    // An index outside the list leaves the current picture in place.
    if (r && index >= 0 && index < static_cast<int>(destroyBallSprites.size())) r->sprite = destroyBallSprites[index];
}

// Levels outside 0 to 5 are clamped first: level 3 gives 4, level 9 gives 6.
int DestroyBall::MostBallsRemoved(int level) { return std::clamp(level, 0, 5) + 1; }

void DestroyBall::OnStart() {
    destroyBallSprite.Set(&gameObject());
    PushDown(*this, kPowerupFallForce);
    CountBalls();
    // The order matters: with the list empty beforehand, index 0 holds the picture for one ball
    // and index 5 the one for six.
    for (const engine::Sprite* s : {&destroyBall1, &destroyBall2, &destroyBall3, &destroyBall4, &destroyBall5, &destroyBall6})
        destroyBallSprites.push_back(*s);
}

void DestroyBall::ChooseWhichDestroyBallToSpawn() {
    log().Write("Debug Message 5");
    CountBalls();
    const int n = static_cast<int>(NumberOfBallsOnScreen.size());
    const int level = PowerupLevel(engine().Service<services::Wallet>(), "trash");
    if (level == 1) {
        log().Write("Debug Message 6");
        if (n >= 3) log().Write("Debug Message 7");
        else if (n == 2) log().Write("Debug Message 8");
    } else if (level == 0 && n >= 2) {
        log().Write("Debug Message 9");
    }
    // With fewer than two balls there is none to spare, so the earlier count and picture stay as
    // they were.
    if (n < 2) return;
    // The n - 1 limit keeps one ball in play: level 3 with three balls gives min(4, 2) = 2 and
    // picture index 1.
    const int k = std::min(MostBallsRemoved(level), n - 1);
    NumberOfBallsToDestroy = k;
    ShowPicture(k - 1);
}

void DestroyBall::OnTouchDown() {
    log().Write("Debug Message 1");
    PlayIfSoundOn(DestroyBallSound);
    DestroyABall();
}

void DestroyBall::DestroyABall() {
    log().Write("Debug Message 2");
    // A pickup that is unarmed or used up ignores the tap and is not parked again.
    if (NumberOfBallsToDestroy < 1) return;
    log().Write("Debug Message 3");
    // The count was fixed when the pickup dropped; a star can burst balls since. The last ball always
    // stays (with none left nothing could end the game): such a tap removes nothing and uses the pickup up.
    if (FindAllWithTag("Ball").size() < 2) {
        // Zero sends this tap into the used-up branch below, which would otherwise wait for a
        // count that can no longer be worked off.
        NumberOfBallsToDestroy = 0;
    } else {
        engine::SceneObject* ball = FindWithTag("Ball");
        engine().GetScenes().Instantiate(ballDestroyedVFX, ball->GetPosition(), 0);
        Destroy(*ball);
        // Must come before the decrement, because the picture is chosen from the count before this
        // tap.
        ChangeDestroyBallImageOnTouch();
        NumberOfBallsToDestroy -= 1;
    }
    if (NumberOfBallsToDestroy <= 0) {
        log().Write("Debug Message 4");
        PowerupHandler::PowerupWillSpawn = true;
        Park(gameObject(), kPowerupParking);
        SaturatingIncrement(GameControl::statsDestroyBallCounter);
    }
}

// Maps the old count to the picture for what is left: an old count of 3 shows index 1, the picture
// for two. An old count of 1 leaves nothing to show, so it keeps index 0.
void DestroyBall::ChangeDestroyBallImageOnTouch() {
    log().Write("Debug Message 10");
    switch (NumberOfBallsToDestroy) {
    case 6: log().Write("Debug Message 11"); ShowPicture(4); break;
    case 5: log().Write("Debug Message 12"); ShowPicture(3); break;
    case 4: log().Write("Debug Message 13"); ShowPicture(2); break;
    case 3: log().Write("Debug Message 14"); ShowPicture(1); break;
    case 2: log().Write("Debug Message 15"); ShowPicture(0); break;
    case 1: log().Write("Debug Message 16"); ShowPicture(0); break;
    default: log().Write("Debug Message 17"); ShowPicture(0); break;
    }
}

void DestroyBall::Describe(engine::Registry& r) {
    r.Add<DestroyBall>("DestroyBall")
        .Field("destroyBall1", &DestroyBall::destroyBall1)
        .Field("destroyBall2", &DestroyBall::destroyBall2)
        .Field("destroyBall3", &DestroyBall::destroyBall3)
        .Field("destroyBall4", &DestroyBall::destroyBall4)
        .Field("destroyBall5", &DestroyBall::destroyBall5)
        .Field("destroyBall6", &DestroyBall::destroyBall6)
        .Field("destroyBallSprites", &DestroyBall::destroyBallSprites)
        .Field("destroyBallSprite", &DestroyBall::destroyBallSprite)
        .Field("ballDestroyedVFX", &DestroyBall::ballDestroyedVFX)
        .Field("NumberOfBallsToDestroy", &DestroyBall::NumberOfBallsToDestroy)
        .Field("DestroyBallSound", &DestroyBall::DestroyBallSound)
        .Message("OnTouchDown", &DestroyBall::OnTouchDown);
    r.Static("DestroyBall.NumberOfBallsOnScreen", &DestroyBall::NumberOfBallsOnScreen);
}

} // namespace game
