#pragma once
// A developer button: every tap adds 500 coins to the wallet.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class FreeCoinsForTesting : public engine::Behaviour {
public:
    static constexpr int kCoinsPerTap = 500;

    void OnTouchDown();
    static void Describe(engine::Registry& registry);
};

} // namespace game
