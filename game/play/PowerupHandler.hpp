#pragma once
// Drops the power-ups and the coins on four randomised timers by moving their one scene object each to
// a drop position above the field. Only the chosen power-ups (star, destroy ball, cease split) wait for
// PowerupWillSpawn; the multiplier and the coins drop on their own timers.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class PowerupHandler : public engine::Behaviour {
public:
    float coinSpawnTimer = 0;
    float coinMinSpawn = 5;
    float coinMaxSpawn = 12;
    float coinSpawnZlocation = -15;
    float coinTimer = 0;
    float coin2Timer = 0;
    float coin2SpawnTimer = 0;
    float multiplierTimer = 0;
    float multiplierSpawnTimer = 0;
    float multiplierMinSpawnTime = 7;
    float multiplierMaxSpawnTime = 10;
    int chosenPowerup = 0;   ///< 0 star, 1 destroy ball, 2 cease split
    float powerupSpawnTimer = 0;
    float powerupMinSpawnTime = 4.5f;
    float powerupMaxSpawnTime = 6.5f;
    float powerupTimer = 0;
    /// The next chosen power-up may drop; kept across scene loads.
    static bool PowerupWillSpawn;
    float powerupXSpawnLocation = 0;
    float ySpawnLocation = 34.5f;
    float minXSpawnLocation = 3.5f;
    float maxXSpawnLocation = 15.5f;

    void OnStart() override;
    void OnUpdate() override;

    void ResetPowerupTimer();
    void ResetMultiplierTimer();
    float CoinMaxSpawn() const { return coinMaxSpawn; }
    float PowerupMinSpawn() const { return powerupMinSpawnTime; }

    static void Describe(engine::Registry& registry);

private:
    void ResetCoinTimer();
    void ResetCoin2Timer();
    void RandomizeSpawnLocation();
    void ChoosePowerUp();
    template <class T> void Drop(float z);
};

} // namespace game
