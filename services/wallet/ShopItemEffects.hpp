#pragma once
// What a shop item gives, in a few words for its buy button ("x6 for 5 s", "pause 3.5 s"). The game owns
// its power-ups' numbers and hands the shop view an implementation as an engine service; without one the
// buttons show no such line.

#include <string>

#include "services/wallet/ShopItem.hpp"

namespace services {

class ShopItemEffects {
public:
    virtual ~ShopItemEffects() = default;
    /// One short line, or empty for an item it does not know.
    virtual std::string EffectOf(const ShopItem& item) const = 0;
};

} // namespace services
