#pragma once
// One entry of the shop: what the store screen lists and the wallet sells.
// Items live in ShopCatalogue's static table for the whole run; hold them by pointer or reference freely.

#include <cstdint>
#include <string_view>

namespace services {

/// The four power-ups the shop sells upgrades for, in the store's display order.
enum class PowerUp { CeaseSplit, DestroyBall, Multiplier, Star };

struct ShopItem {
    std::string_view key;   ///< the wallet's owned-count key, e.g. "trash_02"
    PowerUp powerUp;
    int level;              ///< 1..5; level N is sold only once level N-1 is owned
    std::int32_t price;     ///< in ShopCatalogue::Currency
};

} // namespace services
