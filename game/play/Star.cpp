#include "game/play/Star.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/audio/SoundOn.hpp"
#include "game/play/Pickup.hpp"
#include "game/play/BallBehavior3D.hpp"
#include "game/play/PowerupHandler.hpp"
#include "game/play/PowerupLevel.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/Saturating.hpp"
#include "services/wallet/Wallet.hpp"

namespace game {

namespace {
constexpr float kDivisors[] = {3.5f, 3.25f, 3.0f, 2.75f, 2.25f, 2.0f};   // by level 0..5
}

int Star::BallsRemoved(int n, float divisor) {
    int i = 0;
    while (static_cast<float>(n) / divisor > static_cast<float>(i)) ++i;
    return i;
}

// Levels outside 0..5 take the nearest end of the table.
float Star::LevelDivisor(int level) { return kDivisors[std::clamp(level, 0, 5)]; }

void Star::StarLevelCalc() {
    const int level = PowerupLevel(engine().Service<services::Wallet>(), "star");
    starLevelDivisor = LevelDivisor(level);
    // Level 0 shows star1 and level 5 star6. PowerupLevel returns 0 to 5, so the index stays
    // inside the six entries.
    const engine::Sprite* pictures[] = {&star1, &star2, &star3, &star4, &star5, &star6};
    currentStarSprite = *pictures[level];
}

void Star::OnStart() {
    PushDown(*this, kPowerupFallForce);
    if (engine::SpriteRenderer* r = gameObject().GetSprite()) currentStarSprite = r->sprite;
    StarLevelCalc();
    // The pickup shows its level's picture, so a bought level can be seen on the field.
    if (engine::SpriteRenderer* r = gameObject().GetSprite(); r && !currentStarSprite.empty()) r->sprite = currentStarSprite;
}

void Star::DestroyBalls() {
    NumberOfBallsOnScreen.clear();
    for (engine::SceneObject* ball : FindAllWithTag("Ball")) NumberOfBallsOnScreen.emplace_back(ball);
    const int n = static_cast<int>(NumberOfBallsOnScreen.size());
    // The balls' list is only refreshed at a ball tap or a drop, and other pickups remove balls since: a
    // star tapped with one ball left on the field would burst it, and with none left nothing could end
    // the game. So the balls found now must be two or more as well.
    if (n < 2 || BallBehavior3D::NumberOfBallsOnScreen.size() < 2) return;
    log().Write("PowerupWillSpawn to true.");
    PowerupHandler::PowerupWillSpawn = true;
    const int removed = BallsRemoved(n, starLevelDivisor);
    for (int i = 0; i < removed && i < n; ++i) {
        engine::SceneObject* ball = NumberOfBallsOnScreen[static_cast<std::size_t>(i)].Get();
        if (!ball) continue;
        engine().GetScenes().Instantiate(ballDestroyedVFX, ball->GetPosition(), 0);
        Destroy(*ball);
    }
}

void Star::RemovePowerUp() { Park(gameObject(), kStarParking); }

void Star::OnTouchDown() {
    DestroyBalls();
    // The star is moved away, not destroyed, because PowerupHandler reuses the same object for the
    // next drop.
    RemovePowerUp();
    // Counts the tap even when DestroyBalls returned without removing a ball.
    SaturatingIncrement(GameControl::statsStarCounter);
    PlayIfSoundOn(StarSound);
}

void Star::Describe(engine::Registry& r) {
    r.Add<Star>("Star")
        .Field("star1", &Star::star1)
        .Field("star2", &Star::star2)
        .Field("star3", &Star::star3)
        .Field("star4", &Star::star4)
        .Field("star5", &Star::star5)
        .Field("star6", &Star::star6)
        .Field("ballDestroyedVFX", &Star::ballDestroyedVFX)
        .ReadOnly("currentStarSprite", &Star::currentStarSprite)
        .ReadOnly("NumberOfBallsOnScreen", &Star::NumberOfBallsOnScreen)
        .ReadOnly("starLevelDivisor", &Star::starLevelDivisor)
        .Field("StarSound", &Star::StarSound)
        .Message("OnTouchDown", &Star::OnTouchDown);
}

} // namespace game
