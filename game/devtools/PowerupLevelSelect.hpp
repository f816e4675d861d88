#pragma once
// A developer level button: its label's number sets all four recorded power-up levels (1..5, anything
// else 0) and shows the level on "Current Powerup Level Sprite". The power-ups take their strength
// from the wallet, so this changes what is recorded and logged, not how strong they are.
// A label that is not a 32-bit decimal integer changes nothing at all.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class PowerupLevelSelect : public engine::Behaviour {
public:
    static constexpr const char* kLevelSpriteName = "Current Powerup Level Sprite";

    int powerupLevelInt = 0;
    std::string zero, one, two, three, four, five;

    void OnStart() override;
    /// Bound to the button: a tap on its object runs it.
    void ChoosePowerUpLevel();

    /// The whole text as a decimal integer in 32 bits (an optional leading minus), or nothing.
    static std::optional<int> ParseLabel(std::string_view text);
    static void Describe(engine::Registry& registry);

private:
    const std::string& SpriteFor(int level) const;
    void ShowLevelSprite(const std::string& image);
};

} // namespace game
