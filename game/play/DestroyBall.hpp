#pragma once
// The destroy-ball pickup: armed by the scheduler with a number of balls from the level and the ball
// count, it removes one ball per tap, shows the taps still needed, and parks itself once used up.

#include <vector>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SpriteRenderer.hpp"

namespace engine {
class Registry;
}

namespace game {

class DestroyBall final : public engine::Behaviour {
public:
    engine::Sprite destroyBall1, destroyBall2, destroyBall3, destroyBall4, destroyBall5, destroyBall6;
    std::vector<engine::Sprite> destroyBallSprites;
    engine::ComponentRef<engine::SpriteRenderer> destroyBallSprite;
    engine::PrefabRef ballDestroyedVFX;
    int NumberOfBallsToDestroy = 0;
    /// The balls at this class's last count (not the balls' own list).
    static std::vector<engine::ObjectRef> NumberOfBallsOnScreen;
    engine::ComponentRef<engine::AudioSource> DestroyBallSound;

    void OnStart() override;
    void OnTouchDown();

    void ChooseWhichDestroyBallToSpawn();
    void DestroyABall();
    void ChangeDestroyBallImageOnTouch();
    void DestroyBallsDebugMessage() {}

    /// The most balls one pickup removes at a power-up level (0..5), always leaving one ball: 1 to 6.
    static int MostBallsRemoved(int level);

    static void Describe(engine::Registry& registry);

private:
    void CountBalls();
    void ShowPicture(int index);
};

} // namespace game
