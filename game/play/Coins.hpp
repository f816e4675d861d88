#pragma once
// The first falling coin (a CoinPickup); the scheduler drops it on its own timer.

#include "game/play/CoinPickup.hpp"

namespace game {

class Coins final : public CoinPickup {
public:
    static void Describe(engine::Registry& registry) { DescribeAs<Coins>(registry, "Coins"); }
};

} // namespace game
