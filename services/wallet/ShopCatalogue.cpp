/*
 * Answers every query from one constant table, built at compile time and never changed. Lookups
 * walk its twenty entries and return pointers into it, which stay valid for the whole run. Prices
 * depend on the level alone, so the four power-ups cost the same at equal levels.
 */
#include "services/wallet/ShopCatalogue.hpp"

#include <array>

namespace services {

namespace {

// A game yields roughly 5 to 15 coins and a watched ad 10, so level 1 comes after a couple of games
// and level 5 is a long-term goal.
constexpr std::array<std::int32_t, ShopCatalogue::LevelCount> levelPrices = {15, 40, 80, 150, 250};

// The level in each row is one more than its price index: level 3 takes levelPrices[2], which is
// 80. The shop view lays out its buttons by walking this order.
constexpr std::array<ShopItem, 20> items = {{
    {"split_01", PowerUp::CeaseSplit, 1, levelPrices[0]},
    {"split_02", PowerUp::CeaseSplit, 2, levelPrices[1]},
    {"split_03", PowerUp::CeaseSplit, 3, levelPrices[2]},
    {"split_04", PowerUp::CeaseSplit, 4, levelPrices[3]},
    {"split_05", PowerUp::CeaseSplit, 5, levelPrices[4]},
    {"trash_01", PowerUp::DestroyBall, 1, levelPrices[0]},
    {"trash_02", PowerUp::DestroyBall, 2, levelPrices[1]},
    {"trash_03", PowerUp::DestroyBall, 3, levelPrices[2]},
    {"trash_04", PowerUp::DestroyBall, 4, levelPrices[3]},
    {"trash_05", PowerUp::DestroyBall, 5, levelPrices[4]},
    {"multiply_01", PowerUp::Multiplier, 1, levelPrices[0]},
    {"multiply_02", PowerUp::Multiplier, 2, levelPrices[1]},
    {"multiply_03", PowerUp::Multiplier, 3, levelPrices[2]},
    {"multiply_04", PowerUp::Multiplier, 4, levelPrices[3]},
    {"multiply_05", PowerUp::Multiplier, 5, levelPrices[4]},
    {"star_01", PowerUp::Star, 1, levelPrices[0]},
    {"star_02", PowerUp::Star, 2, levelPrices[1]},
    {"star_03", PowerUp::Star, 3, levelPrices[2]},
    {"star_04", PowerUp::Star, 4, levelPrices[3]},
    {"star_05", PowerUp::Star, 5, levelPrices[4]},
}};

} // namespace

std::span<const ShopItem> ShopCatalogue::Items() { return items; }

// The match is exact and case-sensitive; an unknown or empty key gives nullptr, so test the result
// before use.
const ShopItem* ShopCatalogue::Find(std::string_view key) {
    for (const ShopItem& item : items) {
        if (item.key == key) return &item;
    }
    return nullptr;
}

// Matches on power-up and level rather than on position or key text: for "trash_03" it finds the
// DestroyBall row of level 2, "trash_02".
const ShopItem* ShopCatalogue::LowerLevel(const ShopItem& item) {
    if (item.level <= 1) return nullptr;
    for (const ShopItem& other : items) {
        if (other.powerUp == item.powerUp && other.level == item.level - 1) return &other;
    }
    return nullptr;
}

std::string_view ShopCatalogue::DisplayName(PowerUp powerUp) {
    switch (powerUp) {
    case PowerUp::CeaseSplit: return "Cease Split";
    case PowerUp::DestroyBall: return "Destroy Ball";
    case PowerUp::Multiplier: return "Multiplier";
    case PowerUp::Star: return "Star";
    }
    // Reached only by a value outside the enumerators, since each of the four returns above.
    return "";
}

std::string ShopCatalogue::ItemName(const ShopItem& item) {
    return std::string(DisplayName(item.powerUp)) + " level " + std::to_string(item.level);
}

} // namespace services
