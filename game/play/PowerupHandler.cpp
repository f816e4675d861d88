/*
 * Drives four independent countdowns that bring pickups into play. OnStart draws the first waits;
 * OnUpdate then counts each one down and, when it is due, picks a random x, moves the pickup there
 * and draws the next wait. For the chosen power-ups, ChoosePowerUp also clears the static
 * PowerupWillSpawn when it drops one, which holds back the next until Star::DestroyBalls or
 * PowerupResetCollider sets it again.
 */
#include "game/play/PowerupHandler.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Registry.hpp"
#include "game/play/BallBehavior3D.hpp"
#include "game/play/CeaseCellSplit.hpp"
#include "game/play/Coins.hpp"
#include "game/play/Coins2.hpp"
#include "game/play/DestroyBall.hpp"
#include "game/play/Multiplyer.hpp"
#include "game/play/Pickup.hpp"
#include "game/play/Star.hpp"

namespace game {

// Starts armed. OnStart leaves it untouched, so a new handler takes over whatever state the last
// one left.
bool PowerupHandler::PowerupWillSpawn = true;

void PowerupHandler::OnStart() {
    ResetPowerupTimer();
    ResetMultiplierTimer();
    ResetCoinTimer();
    ResetCoin2Timer();
}

void PowerupHandler::ResetPowerupTimer() {
    // One draw goes to both: powerupTimer is counted down while powerupSpawnTimer keeps the full
    // length of the wait.
    powerupTimer = powerupSpawnTimer = random().Range(powerupMinSpawnTime, powerupMaxSpawnTime);
}
void PowerupHandler::ResetMultiplierTimer() {
    multiplierTimer = multiplierSpawnTimer = random().Range(multiplierMinSpawnTime, multiplierMaxSpawnTime);
}
void PowerupHandler::ResetCoinTimer() { coinTimer = coinSpawnTimer = random().Range(coinMinSpawn, coinMaxSpawn); }
// Same range as the first coin but a separate draw, so the two coins fall at unrelated times.
void PowerupHandler::ResetCoin2Timer() { coin2Timer = coin2SpawnTimer = random().Range(coinMinSpawn, coinMaxSpawn); }
void PowerupHandler::RandomizeSpawnLocation() {
    powerupXSpawnLocation = random().Range(minXSpawnLocation, maxXSpawnLocation);
}

// Moves the existing T and creates nothing; a scene without one is left as it is. Call
// RandomizeSpawnLocation first, or the pickup lands at the x of the previous drop.
template <class T> void PowerupHandler::Drop(float z) {
    if (T* pickup = world().FindObjectOfType<T>())
        pickup->gameObject().SetPosition({powerupXSpawnLocation, ySpawnLocation, z});
}

void PowerupHandler::OnUpdate() {
    const float dt = time().deltaTime;
    // Each timer either counts down or, when a frame starts with it at or below 0, acts.
    if (CountDownOrDue(powerupTimer, dt) && PowerupWillSpawn) {
        ChoosePowerUp();
        // Also reached when ChoosePowerUp dropped nothing, so a failed choice waits a full new
        // interval instead of trying again next frame.
        ResetPowerupTimer();
    }
    if (CountDownOrDue(coinTimer, dt)) {
        // Drawn again for each drop, so pickups due in the same frame do not share an x.
        RandomizeSpawnLocation();
        Drop<Coins>(coinSpawnZlocation);
        ResetCoinTimer();
    }
    if (CountDownOrDue(coin2Timer, dt)) {
        RandomizeSpawnLocation();
        Drop<Coins2>(coinSpawnZlocation);
        ResetCoin2Timer();
    }
    if (CountDownOrDue(multiplierTimer, dt)) {
        RandomizeSpawnLocation();
        Drop<Multiplyer>(0);
        ResetMultiplierTimer();
    }
}

void PowerupHandler::ChoosePowerUp() {
    chosenPowerup = random().Int(3);
    RandomizeSpawnLocation();
    // This list is shared and static: it is rebuilt from the tagged balls at every choice, and
    // Star::DestroyBalls later reads its size.
    BallBehavior3D::NumberOfBallsOnScreen.clear();
    for (engine::SceneObject* ball : FindAllWithTag("Ball")) BallBehavior3D::NumberOfBallsOnScreen.emplace_back(ball);
    const auto n = BallBehavior3D::NumberOfBallsOnScreen.size();
    switch (chosenPowerup) {
    // The one choice without a minimum number of balls.
    case 2:
        log().Write("Cease split chosen and spawned to screen.");
        log().Write("PowerupWillSpawn to false.");
        PowerupWillSpawn = false;
        Drop<CeaseCellSplit>(0);
        break;
    case 1:
        log().Write("Destroy ball chosen.");
        // Runs before the count check, so the variant is chosen even when no drop follows.
        if (DestroyBall* destroyBall = world().FindObjectOfType<DestroyBall>()) destroyBall->ChooseWhichDestroyBallToSpawn();
        if (n < 2) break;
        log().Write("Destroy ball spawned to screen.");
        log().Write("PowerupWillSpawn to false.");
        PowerupWillSpawn = false;
        Drop<DestroyBall>(0);
        break;
    default:
        // A star needs two balls: with one, ceil(1 / 3.5) = 1 would empty the field, while with
        // two it removes one and leaves one.
        if (n < 2) break;
        PowerupWillSpawn = false;
        Drop<Star>(0);
        break;
    }
}

void PowerupHandler::Describe(engine::Registry& r) {
    r.Add<PowerupHandler>("PowerupHandler")
        .ReadOnly("coinSpawnTimer", &PowerupHandler::coinSpawnTimer)
        .ReadOnly("coinMinSpawn", &PowerupHandler::coinMinSpawn)
        .ReadOnly("coinMaxSpawn", &PowerupHandler::coinMaxSpawn)
        .ReadOnly("coinSpawnZlocation", &PowerupHandler::coinSpawnZlocation)
        .ReadOnly("coinTimer", &PowerupHandler::coinTimer)
        .ReadOnly("coin2Timer", &PowerupHandler::coin2Timer)
        .ReadOnly("coin2SpawnTimer", &PowerupHandler::coin2SpawnTimer)
        .Field("multiplierTimer", &PowerupHandler::multiplierTimer)
        .Field("multiplierSpawnTimer", &PowerupHandler::multiplierSpawnTimer)
        .Field("multiplierMinSpawnTime", &PowerupHandler::multiplierMinSpawnTime)
        .Field("multiplierMaxSpawnTime", &PowerupHandler::multiplierMaxSpawnTime)
        .ReadOnly("chosenPowerup", &PowerupHandler::chosenPowerup)
        .Field("powerupSpawnTimer", &PowerupHandler::powerupSpawnTimer)
        .Field("powerupMinSpawnTime", &PowerupHandler::powerupMinSpawnTime)
        .Field("powerupMaxSpawnTime", &PowerupHandler::powerupMaxSpawnTime)
        .ReadOnly("powerupTimer", &PowerupHandler::powerupTimer)
        .ReadOnly("powerupXSpawnLocation", &PowerupHandler::powerupXSpawnLocation)
        .ReadOnly("ySpawnLocation", &PowerupHandler::ySpawnLocation)
        .ReadOnly("minXSpawnLocation", &PowerupHandler::minXSpawnLocation)
        .ReadOnly("maxXSpawnLocation", &PowerupHandler::maxXSpawnLocation);
    r.Static("PowerupHandler.PowerupWillSpawn", &PowerupHandler::PowerupWillSpawn);
}

} // namespace game
