#pragma once
// The fixed list of shop items: four power-ups, five levels each, priced in coins.
// Pure data, no state: callable from anywhere at any time.

#include "services/wallet/ShopItem.hpp"

#include <span>
#include <string>
#include <string_view>

namespace services {

class ShopCatalogue {
public:
    /// The currency every item is priced in.
    static constexpr std::string_view Currency = "coins";
    static constexpr int LevelCount = 5;

    /// All twenty items, grouped by power-up (display order), levels ascending within a group.
    static std::span<const ShopItem> Items();

    /// The item with this key, or nullptr when the shop sells no such item.
    static const ShopItem* Find(std::string_view key);

    /// The item one level below, or nullptr for a level-1 item.
    static const ShopItem* LowerLevel(const ShopItem& item);

    /// "Cease Split", "Destroy Ball", "Multiplier", "Star".
    static std::string_view DisplayName(PowerUp powerUp);

    /// What the player reads for an item, e.g. "Destroy Ball level 2".
    static std::string ItemName(const ShopItem& item);
};

} // namespace services
