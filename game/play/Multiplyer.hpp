#pragma once
// The multiplier pickup: a tap makes every ball tap score its level's value (2 to 7) for 5 s, with the
// score text in the active style; afterwards taps score 1 and the text is plain again.

#include <string>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "game/play/TimedPickup.hpp"

namespace engine {
class Registry;
}

namespace game {

class Multiplyer : public TimedPickup {
public:
    Multiplyer() : TimedPickup(5.0f) {}

    engine::Sprite multiplyerSprite1, multiplyerSprite2, multiplyerSprite3, multiplyerSprite4, multiplyerSprite5,
        multiplyerSprite6;
    engine::Sprite currentMultiplyerSprite;
    int startingFontSize = 25;
    int multipliedFontSize = 30;
    std::string startingFont;
    std::string multiplyActiveFont;
    int multiplierValue = 0;
    engine::ComponentRef<engine::AudioSource> MultiplySound;
    engine::ComponentRef<engine::TextMesh> scoreText;

    void OnStart() override;
    void OnUpdate() override;
    void OnTouchDown();

    void MultiplyerLevelCalc();
    void Multiply();
    void RemovePowerUp();

    /// What a ball tap scores at a power-up level (0..5) while the multiplier runs: 2 to 7.
    static int MultiplierValue(int level);
    /// How long the multiplier runs, the same at every level.
    static float ActiveSeconds();

    static void Describe(engine::Registry& registry);
};

} // namespace game
