#pragma once
// What each bought power-up level gives, for the store's buy buttons, read from the same tables the
// power-ups play by: "pause 3.5 s", "up to 3 balls", "x6 for 5 s", "bursts 36%".

#include <string>

#include "services/wallet/ShopItemEffects.hpp"

namespace game {

class PowerupEffects : public services::ShopItemEffects {
public:
    std::string EffectOf(const services::ShopItem& item) const override;
};

} // namespace game
