#pragma once
// The star pickup (a bomb): a tap removes ceil(N / divisor) of the N balls, the divisor falling from 3.5
// at level 0 to 2 at level 5, so at least one ball always remains; then it parks itself.

#include <vector>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SpriteRenderer.hpp"

namespace engine {
class Registry;
}

namespace game {

class Star : public engine::Behaviour {
public:
    engine::Sprite star1, star2, star3, star4, star5, star6;
    engine::PrefabRef ballDestroyedVFX;
    engine::Sprite currentStarSprite;
    std::vector<engine::ObjectRef> NumberOfBallsOnScreen;
    float starLevelDivisor = 3.5f;
    engine::ComponentRef<engine::AudioSource> StarSound;

    void OnStart() override;
    void OnTouchDown();

    void StarLevelCalc();
    void DestroyBalls();
    void RemovePowerUp();

    /// How many of `n` balls one tap removes: the smallest whole number not below n / divisor, in floats.
    static int BallsRemoved(int n, float divisor);
    /// The share a burst takes at a power-up level (0..5): one ball in 3.5 at level 0 down to one in 2.
    static float LevelDivisor(int level);

    static void Describe(engine::Registry& registry);
};

} // namespace game
