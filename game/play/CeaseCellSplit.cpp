/*
 * Stops balls from splitting for a number of seconds that depends on the wallet's level. A tap
 * clears the shared split switch and the session's tap counting, starts a countdown and parks the
 * object. It is parked and not destroyed because OnUpdate on this same object has to see the
 * countdown end and set both back.
 */
#include "game/play/CeaseCellSplit.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Registry.hpp"
#include "game/audio/SoundOn.hpp"
#include "game/play/BallBehavior3D.hpp"
#include "game/play/Pickup.hpp"
#include "game/play/PowerupHandler.hpp"
#include "game/play/PowerupLevel.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/Saturating.hpp"
#include "services/wallet/Wallet.hpp"

namespace game {

namespace {
constexpr float kPauseSeconds[] = {2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 5.0f};   // by level 0..5
}

int CeaseCellSplit::Level() const { return PowerupLevel(engine().Service<services::Wallet>(), "split"); }

// The clamp keeps the index inside the table: level 3 gives 3.5 seconds, 7 is read as 5 and gives
// 5, and -1 is read as 0 and gives 2.
float CeaseCellSplit::PauseSeconds(int level) { return kPauseSeconds[std::clamp(level, 0, 5)]; }

void CeaseCellSplit::CeaseCellSplitCalc() { mainTimer = timer = PauseSeconds(Level()); }

void CeaseCellSplit::SpritePicker() {
    const engine::Sprite* pictures[] = {&stopDivision1, &stopDivision2, &stopDivision3,
                                        &stopDivision4, &stopDivision5, &stopDivision6};
    // Pictures are numbered one above the level: level 0 takes stopDivision1 and level 5
    // stopDivision6. The index relies on Level() staying within 0..5.
    currentStopDivisionSprite = *pictures[Level()];
}

void CeaseCellSplit::OnStart() {
    gameSession.Set(world().FindObjectOfType<GameSession>());
    CeaseCellSplitCalc();
    SpritePicker();
    timer = mainTimer;
    PushDown(*this, kPowerupFallForce);
    if (engine::SpriteRenderer* r = gameObject().GetSprite()) {
        // The pickup shows its level's picture, so a bought level can be seen on the field.
        if (!currentStopDivisionSprite.empty()) r->sprite = currentStopDivisionSprite;
        // From here the field holds the picture really shown, even when the level had none and the
        // scene's own stayed.
        currentStopDivisionSprite = r->sprite;
    }
}

void CeaseCellSplit::OnUpdate() {
    if (CountdownEnds(time().deltaTime)) {
        // Both changes made by CeaseSplit are undone here; whatever else is switched off there
        // must be switched on again here.
        BallBehavior3D::spawnBalls = true;
        if (GameSession* session = gameSession.Get()) session->ShouldCountTaps = true;
        log().Write("spawn balls set to true");
    }
}

// Meeting a trigger is only logged; it neither starts the pause nor removes the pickup.
void CeaseCellSplit::OnTriggerEnter(engine::SceneObject&) { log().Write("cease split collision detected."); }

void CeaseCellSplit::CeaseSplit() {
    BallBehavior3D::spawnBalls = false;
    // The level is read again at the tap, so the pause follows the wallet as it is now, while the
    // picture stays the one chosen at start.
    CeaseCellSplitCalc();
    StartCountdown(mainTimer);
    // With the tap counter frozen, the split rule takes up after the pause at the value it had
    // before.
    if (GameSession* session = gameSession.Get()) session->ShouldCountTaps = false;
    log().Write("Spawn balls set to false.");
}

void CeaseCellSplit::RemovePowerUp() {
    log().Write("PowerupWillSpawn to true.");
    // Set at the tap and not when the countdown ends, so it is already true while splitting is
    // still off.
    PowerupHandler::PowerupWillSpawn = true;
    Park(gameObject(), kPowerupParking);
}

void CeaseCellSplit::OnTouchDown() {
    CeaseSplit();
    PlayIfSoundOn(CeaseSplitSound);
    SaturatingIncrement(GameControl::statsCeaseCellSplitCounter);
    RemovePowerUp();
}

void CeaseCellSplit::Describe(engine::Registry& r) {
    r.Add<CeaseCellSplit>("CeaseCellSplit")
        .Field("stopDivision1", &CeaseCellSplit::stopDivision1)
        .Field("stopDivision2", &CeaseCellSplit::stopDivision2)
        .Field("stopDivision3", &CeaseCellSplit::stopDivision3)
        .Field("stopDivision4", &CeaseCellSplit::stopDivision4)
        .Field("stopDivision5", &CeaseCellSplit::stopDivision5)
        .Field("stopDivision6", &CeaseCellSplit::stopDivision6)
        .ReadOnly("currentStopDivisionSprite", &CeaseCellSplit::currentStopDivisionSprite)
        .Field("gameSession", &CeaseCellSplit::gameSession)
        .Field("mainTimer", &CeaseCellSplit::mainTimer)
        .Field("timer", &CeaseCellSplit::timer)
        .ReadOnly("canCount", &CeaseCellSplit::canCount)
        .ReadOnly("doOnce", &CeaseCellSplit::doOnce)
        .Field("CeaseSplitSound", &CeaseCellSplit::CeaseSplitSound)
        .Message("OnTouchDown", &CeaseCellSplit::OnTouchDown);
}

} // namespace game
