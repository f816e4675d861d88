#pragma once
// The second falling coin (a CoinPickup); the scheduler drops it on its own timer.

#include "game/play/CoinPickup.hpp"

namespace game {

class Coins2 final : public CoinPickup {
public:
    static void Describe(engine::Registry& registry) { DescribeAs<Coins2>(registry, "Coins2"); }
};

} // namespace game
